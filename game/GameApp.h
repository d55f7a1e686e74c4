#pragma once
// Sets up one run of the game: the runtime, the window (or none), the scenes, the audio
// back end and the first scene. The desktop entry point, the headless driver and the
// benchmarks share it.
#include <filesystem>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/app/App.h"

namespace game {

struct GameAppOptions {
    // No window and no sound device: fixed frame steps and the recording audio back end.
    bool headless = true;
    // Seconds of game time per headless frame.
    float frameDelta = 1.0f / 60.0f;
    // Until the title screen starts games itself, set up and start the first game of normal
    // mode this many seconds after the scene has loaded; negative: do not.
    float autoStartDelay = 0.6f;
    // Frames before Run returns (-1: until the window closes).
    int maxFrames = -1;
    // A screenshot of the last of maxFrames (or of frame `screenshotFrame`) as PNG.
    std::filesystem::path screenshot;
    int screenshotFrame = -1;
    // The window opens full screen.
    bool fullScreen = false;
    // Not headless and no window opens: Start stops there (the caller reports it) instead of
    // running the game unseen.
    bool requireWindow = false;
};

class GameApp {
public:
    explicit GameApp(GameAppOptions options = {});
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    engine::Runtime& runtime() { return *runtime_; }
    engine::App& app() { return *app_; }
    const GameAppOptions& options() const { return options_; }
    // True when no window is open (asked for, or none could be opened).
    bool headless() const { return app_->headless(); }

    // Opens the window unless headless, installs the audio back end, registers the scenes
    // and loads the first one.
    void Start();
    // Runs frames until the window closes or maxFrames have run; returns the exit code.
    int Run();

private:
    GameAppOptions options_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::App> app_;
    std::unique_ptr<engine::PointerInput> pointer_;
    engine::EventToken quitToken_ = 0;
};

}  // namespace game
