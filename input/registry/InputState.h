#pragma once
#include <cstdint>

namespace game {

// Input: the producer is active and reports a value. Release: it let go; the value is neutral.
enum class InputState : int32_t { Input = 0, Release = 1 };

const char* ToString(InputState state);

}  // namespace game
