#pragma once
// Which build this is, finer than its version: two builds of one version may still play a
// replay differently (another compiler, another change), so a replay names the build that
// recorded it and playback says so when another build plays it.
#include <string>

namespace game::replay {

// A hash of the running program's own file, as hex; the version alone where the program cannot
// read itself (the page). Computed once per run.
const std::string& BuildFingerprint();

}  // namespace game::replay
