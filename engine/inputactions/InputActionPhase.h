/*
 * Names the phases of an input action and fixes their numeric values.
 */
#pragma once
#include <cstdint>

namespace engine {

enum class InputActionPhase : int32_t { Disabled = 0, Waiting = 1, Started = 2, Performed = 3, Canceled = 4 };

const char* ToString(InputActionPhase phase);

}  // namespace engine
