#pragma once
#include <cstdint>

namespace assets {

// How the locations of several keys are combined.
enum class MergeMode : int32_t {
    None = 0,
    UseFirst = 0,
    Union = 1,
    Intersection = 2,
};

}  // namespace assets
