/*
 * Outcome of an operation: None until completion records Succeeded or Failed.
 */
#pragma once
#include <cstdint>

namespace assets {

enum class ZeltAsyncOperationStatus : int32_t {
    None = 0,
    Succeeded = 1,
    Failed = 2,
};

}  // namespace assets
