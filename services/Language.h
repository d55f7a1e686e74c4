#pragma once
#include <cstdint>

namespace services {

// The app language the host reports.
enum class Language : int32_t { Unspecified = 0, ChineseSimplified = 1, English = 2 };

}  // namespace services
