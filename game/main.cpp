// The desktop game. It opens the window; with --headless it runs a script (see the README)
// or, with --frames, a number of frames and prints a one-line summary.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Random.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/StoredFile.h"
#include "engine/render/Renderer.h"
#include "game/GameApp.h"
#include "game/ResourceRoot.h"
#include "game/driver/DriverOptions.h"
#include "game/driver/HeadlessDriver.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/RunRecording.h"
#include "game/replay/WindowPlayback.h"
#include "game/replay/WindowRecording.h"
#include "game/replay/WatchRequest.h"
#include "gameplay/GameManager.h"
#include "services/Application.h"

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

void NoWindow() {
    // Playing invisible frames would look like success to whoever started us.
    std::fprintf(stderr,
                 "melonbowl: no window can be opened (no display is available?); "
                 "run with --headless to play without one\n");
}

// A replay in the window (`--replay FILE`, or a game watched from the title: `fromTitle`).
// A file that cannot be played is said on standard error and over the title, and the game
// runs as usual. Returns the exit status; from the title, 1 when Esc went back to it and 0
// when the window was closed.
int RunWindowReplay(const char* argv0, const std::filesystem::path& file, bool fullScreen, bool fromTitle) {
    namespace replay = game::replay;
    // Its own engine state: the watched run starts afresh, and what it changes stays in it.
    engine::EngineServices services;
    game::UseInstalledResources(argv0);
    replay::Replay recorded;
    std::string problem;
    try {
        recorded = replay::ReadReplayFile(file);
    } catch (const replay::ReplayFormatError& e) {
        problem = e.what();
        std::fprintf(stderr, "melonbowl: %s\n", problem.c_str());
    }
    if (problem.empty() && replay::ReplayPlayer::ForeignBuild(recorded.header))
        std::fprintf(stderr, "melonbowl: note: replay %s: %s\n", file.string().c_str(),
                     replay::ForeignBuildNotice(recorded.header).c_str());
    // Watching a game stores nothing of the player's.
    std::optional<replay::ScratchDataDirectory> scratch;
    if (problem.empty()) {
        scratch.emplace(recorded.header);
        engine::Preferences::SetDataDirectory(scratch->path());
    }
    game::GameAppOptions options = problem.empty() ? replay::SetUpRun(recorded.header, false) : game::GameAppOptions{};
    options.headless = false;
    options.requireWindow = true;
    options.fullScreen = fullScreen;
    game::GameApp app(options);
    app.Start();
    if (app.headless()) {
        NoWindow();
        return 1;
    }
    std::optional<replay::WindowPlayback> playback;
    if (problem.empty())
        playback.emplace(app, recorded);
    else
        replay::WindowPlayback::ShowProblem(problem);
    const int code = app.Run();
    if (fromTitle) return playback && playback->backToTitle() ? 1 : 0;
    return problem.empty() ? code : 2;
}

// The game in the window (or the headless summary run). In the window every game is kept for
// watching again and for bug reports, and "Watch best game" ends the run with `watch` set.
int RunGame(const game::driver::DriverOptions& cli, std::filesystem::path& watch) {
    if (!cli.headless)
        game::replay::SetWatchHandler([&watch](const std::filesystem::path& file) {
            watch = file;
            services::Application::Quit();
        });
    game::GameAppOptions options;
    options.headless = cli.headless;
    options.fullScreen = cli.fullScreen.value_or(false);
    const int headlessFrames = cli.frames.value_or(600);
    options.requireWindow = true;
    options.locale = cli.lang;
    options.controlLayout = cli.layout;
    if (options.headless) options.maxFrames = headlessFrames;
    // Read before the run can change them: a game's replay starts from them.
    const std::string storedPreferences = game::replay::StoredPreferencesNow();
    game::GameApp app(options);
    app.Start();
    if (app.headless() && !options.headless) {
        NoWindow();
        return 1;
    }
    std::optional<game::replay::WindowRecording> recording;
    if (!app.headless())
        recording.emplace(app, cli.seed.value_or(engine::Random::kDefaultSeed), storedPreferences,
                          game::replay::ReplayStore(game::replay::ReplayStore::DefaultDirectory()));
    int code = app.Run();
    if (!cli.screenshot.empty()) {
        // As the driver's screenshot command writes it; a picture that is not there is a
        // failed run.
        try {
            app.runtime().System<engine::Renderer>().WriteScreenshot(cli.screenshot);
        } catch (const engine::Exception& e) {
            std::fprintf(stderr, "melonbowl: --screenshot: %s\n", e.Message().c_str());
            return 1;
        }
    }
    if (app.headless()) PrintSummary(app, headlessFrames);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // The one home of engine-wide state for this process; everything below runs inside it.
    engine::EngineServices services;
    try {
        game::driver::DriverOptions cli;
        if (int status = game::driver::ParseCommandLine(argc, argv, cli, std::cout, std::cerr); status >= 0)
            return status;
        // An installed game finds its art and data beside its binary.
        game::UseInstalledResources(argv[0]);
        // Said here, once for every mode: otherwise a run on such a folder only shows later as
        // values that were never kept.
        if (!cli.dataDir.empty())
            if (std::string problem = engine::CheckDataDirectory(cli.dataDir); !problem.empty())
                std::fprintf(stderr, "melonbowl: --data-dir %s cannot hold stored data (%s); this run keeps its "
                             "preferences, records and achievements in memory only\n",
                             cli.dataDir.c_str(), problem.c_str());
        // The stored data's folder and the random source's seed of every mode, applied here only.
        if (!cli.dataDir.empty()) engine::Preferences::SetDataDirectory(cli.dataDir);
        if (cli.seed) engine::Random::InitState(*cli.seed);
        // Scripted headless runs (--headless without --frames, --script, --play) and the bot.
        if (game::driver::WantsDriver(cli)) return game::driver::RunDriver(cli);

        if (!cli.replay.empty()) return RunWindowReplay(argv[0], cli.replay, cli.fullScreen.value_or(false), false);
        // A watched game comes back to the title: the game starts again after it.
        std::filesystem::path watch;
        for (;;) {
            watch.clear();
            const int code = RunGame(cli, watch);
            if (watch.empty()) return code;
            if (!RunWindowReplay(argv[0], watch, cli.fullScreen.value_or(false), true)) return 0;
            // The game after a watched one starts from the seed again, as the first did.
            if (cli.seed) engine::Random::InitState(*cli.seed);
        }
    } catch (const std::exception& e) {
        engine::Log::Exception(e);
        std::fprintf(stderr, "melonbowl: %s\n", e.what());
        return 1;
    }
}
