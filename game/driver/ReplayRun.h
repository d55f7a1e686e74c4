#pragma once
// `--replay FILE --headless`: plays a recorded game to its end, prints the final `state` line
// and then carries out the commands of --script (if any) from there.
#include <ostream>

#include "game/driver/DriverOptions.h"

namespace game::driver {

// 0; 2 when the file cannot be played (the problem, naming the file, goes to `err`) or a
// --strict script line is malformed.
int RunReplayHeadless(const DriverOptions& options, std::ostream& out, std::ostream& err);

}  // namespace game::driver
