/*
 * Lists three axis choices; a zero-initialised value means Both.
 */
#pragma once
#include <cstdint>

namespace game {

enum class AxisOptions : int32_t { Both = 0, Horizontal = 1, Vertical = 2 };

}  // namespace game
