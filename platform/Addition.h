#pragma once
#include <cstdint>

namespace game {

// Additional advertisement kinds.
enum class Addition : int32_t { 宝箱 = 0 };

}  // namespace game
