#pragma once
// Sets up one run of the game: the runtime, the scenes, the audio back end and the first
// scene. The desktop entry point, the headless driver and the benchmarks share it.
#include <memory>

#include "engine/core/Runtime.h"

namespace game {

struct GameAppOptions {
    // No window and no sound device: fixed frame steps and the recording audio back end.
    bool headless = true;
    // Until the title screen starts games itself, set up and start the first game of normal
    // mode this many seconds after the scene has loaded; negative: do not.
    float autoStartDelay = 0.6f;
};

class GameApp {
public:
    explicit GameApp(GameAppOptions options = {});
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    engine::Runtime& runtime() { return *runtime_; }
    const GameAppOptions& options() const { return options_; }

    // Registers the scenes, installs the audio back end and loads the first scene.
    void Start();

private:
    GameAppOptions options_;
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace game
