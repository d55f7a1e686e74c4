#pragma once
// The game's start-up, in the order it runs. The window, the headless driver, the bot, the
// benchmarks and every test world start through these two calls, so all of them run the
// same subsystems in the same order. The engine services (engine::EngineServices) are made
// before, by the program's main or by the test runner.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace game {

enum class AudioOutput {
    // The recording back end: nothing is heard, every play is recorded (headless, tests).
    Null,
    // The sound device, or the recording back end when none opens.
    Device,
};

struct StartupOptions {
    AudioOutput audio = AudioOutput::Null;
    // The language of this run (a locale code, from --lang); empty: the stored choice, else
    // the first of `systemLanguages` the game speaks, else Simplified Chinese.
    std::string locale;
    std::vector<std::string> systemLanguages;
    // Art rasterized by the build, read first; and where art drawn at run time is kept and
    // read back at later starts. Empty: none (art is drawn when first used).
    std::filesystem::path shippedArt;
    std::filesystem::path artCache;
};

// Installs every subsystem into the engine services and the runtime's start-up hooks.
// Call once, before StartFirstScene.
void InstallSubsystems(const StartupOptions& options = {});

enum class FirstScene {
    // The main scene at once (headless runs, quick starts, tests).
    Direct,
    // The empty boot scene first, while the loading screen shows and the main scene loads
    // behind it (a window launch).
    BehindLoadingScreen,
};

// Registers the game's scenes and starts the runtime (the before-scene hooks, the first
// scene, the after-scene hooks), then makes the persistent scene switcher with its loading
// screen.
void StartFirstScene(engine::Runtime& runtime, FirstScene first = FirstScene::Direct);

}  // namespace game
