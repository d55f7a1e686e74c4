#pragma once
#include <cstdint>

namespace services {

// The platform the ad SDK builds its platform object for.
enum class AppPlatform : int32_t { Pc = 0, Android = 1, Ios = 2, Harmony = 3 };

}  // namespace services
