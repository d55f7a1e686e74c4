#pragma once
#include <cstdint>

namespace game {

// Which end of the lid a sensor sits on.
enum class LR : int32_t { Left = 0, Right = 1 };

}  // namespace game
