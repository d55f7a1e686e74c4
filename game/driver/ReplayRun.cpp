/*
 * Plays a recorded game without a window and prints the state it ends in. The replay and the
 * script are both opened first, so a bad path fails before any engine-wide setting changes. Stored
 * data then moves to a scratch folder and log lines go to a recorder instead of standard error
 * while the app is stepped to the end. A script, if given, drives that same live app.
 */
#include "game/driver/ReplayRun.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/GameApp.h"
#include "game/driver/HeadlessDriver.h"
#include "game/driver/LogRecorder.h"
#include "game/driver/StateWriter.h"
#include "game/replay/ReplayPlayer.h"
#include "input/desktop/DesktopInput.h"

namespace game::driver {

int RunReplayHeadless(const DriverOptions& options, std::ostream& out, std::ostream& err) {
    replay::Replay recorded;
    try {
        recorded = replay::ReadReplayFile(options.replay);
    } catch (const replay::ReplayFormatError& e) {
        err << "melonbowl: " << e.what() << '\n';
        return 2;
    }
    std::ifstream script;
    if (!options.script.empty()) {
        // Some platforms open a directory as a stream, so anything but a regular file is left to
        // the error below.
        if (std::filesystem::is_regular_file(options.script)) script.open(options.script);
        if (!script.is_open()) {
            err << "melonbowl: cannot read the script " << options.script << '\n';
            return 2;
        }
    }
    replay::ScratchDataDirectory scratch(recorded.header);
    if (scratch.path().empty()) {
        err << "melonbowl: no folder can be made for the replay's stored data\n";
        return 1;
    }
    // Set before the app is built, so the run reads and stores its data here.
    engine::Preferences::SetDataDirectory(scratch.path());
    if (replay::ReplayPlayer::ForeignBuild(recorded.header))
        err << "melonbowl: note: replay " << options.replay << ": " << replay::ForeignBuildNotice(recorded.header)
            << '\n';

    const bool echo = engine::Log::EchoToStderr();
    engine::Log::SetEchoToStderr(false);
    LogRecorder log;
    int status = 0;
    {
        GameApp app(replay::SetUpRun(recorded.header, true));
        app.Start();
        StateWriter state(app.runtime());
        auto* keys = &app.runtime().System<DesktopInput>().keyboard();
        auto* pointers = &app.runtime().System<DesktopInput>().mouse();
        auto* gamepads = &app.runtime().System<DesktopInput>().gamepad();
        replay::ReplayPlayer player(recorded, app.runtime(), keys, pointers, gamepads);
        while (!player.finished()) player.Step();
        // The inputs of the last frame, so a script goes on from exactly where the game stopped.
        player.DeliverDue();
        out << state.TakeLine() << '\n';
        out.flush();
        if (script.is_open()) status = RunCommands(app, state, options.strict, log, script, out, err);
    }
    // The app has already been destroyed, so its shutdown lines are not echoed either.
    engine::Log::SetEchoToStderr(echo);
    return status;
}

}  // namespace game::driver
