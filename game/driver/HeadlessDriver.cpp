/*
 * Carries out the one driven run that the options choose and returns its exit status. RunDriver
 * tries a replay first, then the playtest, the bot session and last a script from a file or
 * standard input, relying on the combinations checked by the option parser. A script run builds
 * the app in RunHeadlessScript, feeds its lines through RunCommands and, with --record, writes a
 * replay once the script has ended. Log echo is off for that run and put back afterwards.
 */
#include "game/driver/HeadlessDriver.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Screen.h"
#include "game/GameApp.h"
#include "game/bot/BotSession.h"
#include "game/bot/Playtest.h"
#include "game/driver/DriverCommands.h"
#include "game/driver/LogRecorder.h"
#include "game/driver/ScriptReader.h"
#include "game/driver/StateWriter.h"
#include "game/driver/ReplayRun.h"
#include "game/replay/RunRecording.h"
#include "input/desktop/DesktopInput.h"

namespace game::driver {

int RunCommands(GameApp& app, StateWriter& state, bool strict, LogRecorder& log, std::istream& in,
                std::ostream& out, std::ostream& err) {
    // Stays 0 at the end of input or on quit, even after failed lines; only `strict` turns a
    // failure into 2, and then the remaining lines are not read.
    int status = 0;
    DriverCommands commands(app.runtime(), out, err, log, state);
    // `key` goes through the desktop keyboard producer, as the window's key events do.
    commands.SetKeyInput(&app.runtime().System<DesktopInput>().keyboard());

    ScriptReader reader(in);
    ScriptLine line;
    while (reader.Next(line)) {
        // Any failure of one line, the engine's own or one from below it, is that line's.
        std::string problem;
        try {
            if (commands.Execute(line.text, line.number) == DriverCommands::Outcome::Quit) break;
            // Success goes on from here, so the code after the try is reached only with a problem
            // to report.
            continue;
        } catch (const engine::Exception& e) {
            problem = e.Message();
        } catch (const std::exception& e) {
            problem = e.what();
        }
        err << "line " << line.number << ": " << problem << '\n';
        err.flush();
        if (strict) {
            status = 2;
            break;
        }
    }
    out.flush();
    return status;
}

int RunHeadlessScript(const DriverOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
    // Log lines are read with `log`; echoed, they would mix with the error lines of the script.
    const bool echo = engine::Log::EchoToStderr();
    engine::Log::SetEchoToStderr(false);
    LogRecorder log;
    int status = 0;
    {
        engine::Screen::ReportSize(options.width, options.height, false);
        // Without --play the run waits at the title screen, as a player's does.
        GameAppOptions appOptions;
        appOptions.headless = true;
        appOptions.startFirstGame = options.play;
        appOptions.locale = options.lang;
        appOptions.controlLayout = options.layout;
        // Read before the app is built and started, so the header describes the preferences this
        // run began with, not ones it changed.
        const std::string storedPreferences = options.record.empty() ? "" : replay::StoredPreferencesNow();
        GameApp app(appOptions);
        app.Start();
        std::optional<replay::ReplayRecorder> recorder;
        if (!options.record.empty())
            recorder.emplace(replay::HeaderOfRun(app, options.seed.value_or(engine::Random::kDefaultSeed),
                                                 options.width, options.height, storedPreferences));
        StateWriter state(app.runtime());
        status = RunCommands(app, state, options.strict, log, in, out, err);
        // Still inside the block, so the recording is finished while the app exists.
        if (recorder) {
            const std::string failure =
                replay::WriteReplayFile(options.record, recorder->Finish(replay::PlayingHardMode()));
            if (!failure.empty()) {
                err << "melonbowl: cannot write the replay " << options.record << ": " << failure << '\n';
                // A failed write does not replace status 2 from a strict stop.
                if (status == 0) status = 1;
            }
        }
    }
    // The block above has ended by now, so whatever the recorder and the app log while being
    // destroyed is not echoed either.
    engine::Log::SetEchoToStderr(echo);
    return status;
}

int RunDriver(const DriverOptions& options) {
    if (!options.replay.empty()) return RunReplayHeadless(options, std::cout, std::cerr);
    if (options.bot && options.games) {
        bot::PlaytestOptions playtest;
        if (!options.policies.empty()) playtest.policies = options.policies;
        playtest.games = *options.games;
        playtest.minutes = *options.minutes;
        if (options.seed) playtest.seed = *options.seed;
        playtest.dataDir = options.dataDir;
        playtest.width = options.width;
        playtest.height = options.height;
        return bot::RunPlaytest(playtest, std::cout);
    }
    if (options.bot) {
        bot::BotSessionOptions bot;
        // Without --games at most one policy gets past the parser, so the front one is the whole
        // list.
        if (!options.policies.empty()) bot.policy = options.policies.front();
        if (options.seed) bot.seed = *options.seed;
        bot.headless = options.headless;
        bot.minutes = options.minutes;
        bot.locale = options.lang;
        bot.controlLayout = options.layout;
        if (bot.headless) engine::Screen::ReportSize(options.width, options.height, false);
        return bot::RunBotSession(bot, std::cout);
    }
    if (options.script.empty()) return RunHeadlessScript(options, std::cin, std::cout, std::cerr);
    // Checked before opening, since on some platforms a directory opens as a stream and only its
    // reads fail, which would look like an empty script.
    if (std::filesystem::is_directory(options.script)) {
        std::cerr << "melonbowl: --script " << options.script << " is a directory\n";
        return 2;
    }
    std::ifstream file(options.script);
    if (!file) {
        std::cerr << "melonbowl: cannot read the script " << options.script << '\n';
        return 2;
    }
    return RunHeadlessScript(options, file, std::cout, std::cerr);
}

}  // namespace game::driver
