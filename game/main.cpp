// The desktop game. With a display it opens the window; without one (or with --headless)
// it runs a number of frames headless and prints a one-line summary.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/GameApp.h"
#include "gameplay/GameManager.h"

namespace {

struct Args {
    bool headless = false;
    int frames = 600;
    std::string screenshot;
};

Args Parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--headless") {
            a.headless = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            a.frames = std::atoi(argv[++i]);
        } else if (arg == "--screenshot" && i + 1 < argc) {
            a.screenshot = argv[++i];
        }
    }
    return a;
}

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

int RunHeadless(const Args& args) {
    game::GameApp app({.headless = true});
    app.Start();
    engine::Runtime& rt = app.runtime();
    rt.RunFrames(args.frames);
    if (!args.screenshot.empty()) rt.System<engine::Renderer>().SaveScreenshot(args.screenshot);
    const game::GameManager* gm = game::GameManager::instance.get();
    int pieces = 0;
    if (gm && gm->blocks)
        for (auto& child : gm->blocks->children())
            if (child->IsAlive() && child->activeSelf()) ++pieces;
    std::printf("melonbowl headless: %d frames, %.2f s game time, state %s, hearts %d, pieces %d, top level %d\n",
                args.frames, rt.time(), gm && gm->state == game::GameManager::State::Playing ? "Playing" : "Stop",
                gm ? gm->life : 0, pieces, gm ? gm->currentMaxLevel : 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        Args args = Parse(argc, argv);
        if (!args.headless && !HasDisplay()) {
            std::printf("melonbowl: no display found, running headless\n");
            args.headless = true;
        }
        if (!args.headless) std::printf("melonbowl: the window shell is not part of this build yet, running headless\n");
        return RunHeadless(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "melonbowl: %s\n", e.what());
        return 1;
    }
}
