// The desktop game. With a display it opens the window; without one (or with --headless)
// it runs a number of frames headless and prints a one-line summary.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/EngineServices.h"
#include "game/GameApp.h"
#include "game/driver/DriverOptions.h"
#include "game/driver/HeadlessDriver.h"
#include "gameplay/GameManager.h"

namespace {

void PrintSummary(game::GameApp& app, int frames) {
    const game::GameManager* gm = game::GameManager::instance.get();
    int pieces = 0;
    if (gm && gm->blocks)
        for (auto& child : gm->blocks->children())
            if (child->IsAlive() && child->activeSelf()) ++pieces;
    std::printf("melonbowl headless: %d frames, %.2f s, state %s, hearts %d, pieces %d, top level %d\n",
                frames, app.runtime().unscaledTime(),
                gm && gm->state == game::GameManager::State::Playing ? "Playing" : "Stop", gm ? gm->life : 0,
                pieces, gm ? gm->currentMaxLevel : 0);
}

}  // namespace

int main(int argc, char** argv) {
    // The one home of engine-wide state for this process; everything below runs inside it.
    engine::EngineServices services;
    try {
        // Scripted headless runs (--headless without --frames, --script, --play) and the bot.
        if (game::driver::WantsDriver(argc, argv)) return game::driver::RunDriver(argc, argv);
        game::GameAppOptions options;
        options.headless = false;
        int headlessFrames = 600;
        for (int i = 1; i < argc; ++i) {
            std::string_view arg = argv[i];
            if (arg == "--headless")
                options.headless = true;
            else if (arg == "--frames" && i + 1 < argc)
                headlessFrames = std::atoi(argv[++i]);
            else if (arg == "--screenshot" && i + 1 < argc)
                options.screenshot = argv[++i];
            else if (arg == "--lang") {
                if (i + 1 >= argc) {
                    std::fprintf(stderr, "melonbowl: --lang needs a value (%s)\n",
                                 game::LanguageChoices().c_str());
                    return 2;
                }
                try {
                    game::CheckLanguageOption(argv[++i]);
                } catch (const engine::Exception& e) {
                    std::fprintf(stderr, "melonbowl: %s\n", e.Message().c_str());
                    return 2;
                }
                options.locale = argv[i];
            } else if (arg == "--layout") {
                // A bad value is a usage error, as the driver's options are.
                try {
                    if (i + 1 >= argc) throw engine::ArgumentException("--layout needs a value");
                    options.controlLayout = game::driver::ParseLayoutOption(argv[++i]);
                } catch (const engine::Exception& e) {
                    std::fprintf(stderr, "melonbowl: %s\n", e.Message().c_str());
                    return 2;
                }
            }
        }
        if (options.headless) options.maxFrames = headlessFrames;
        game::GameApp app(options);
        app.Start();
        if (app.headless() && !options.headless) {
            // No window could be opened: play the headless frames instead of waiting forever.
            for (int i = 0; i < headlessFrames; ++i) app.app().RunFrame();
            PrintSummary(app, headlessFrames);
            return 0;
        }
        int code = app.Run();
        if (app.headless()) PrintSummary(app, headlessFrames);
        return code;
    } catch (const std::exception& e) {
        engine::Log::Exception(e);
        std::fprintf(stderr, "melonbowl: %s\n", e.what());
        return 1;
    }
}
