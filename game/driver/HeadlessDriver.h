#pragma once
// The scripted headless run: builds the game as a player's run does, then carries out the
// commands read from a script or standard input, one per line.
#include <istream>
#include <ostream>

#include "game/driver/DriverOptions.h"

namespace game {
class GameApp;
}

namespace game::driver {

class LogRecorder;
class StateWriter;

// Status 0, or 2 when a line is malformed and `options.strict` is set.
int RunHeadlessScript(const DriverOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

// Carries out the commands read from `in` on a started run; 2 when a line is malformed and
// `strict` is set, else 0.
int RunCommands(GameApp& app, StateWriter& state, bool strict, LogRecorder& log, std::istream& in,
                std::ostream& out, std::ostream& err);

// The whole driven run from the command line read (the data directory and the seed
// already applied, as main does for every mode): replay, playtest, bot or script.
int RunDriver(const DriverOptions& options);

}  // namespace game::driver
