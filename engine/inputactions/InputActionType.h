#pragma once
#include <cstdint>

namespace engine {

// How an action turns its input into phases: a button performs once per press, a value
// performs on every frame its input is freshly active, a pass-through like a value.
enum class InputActionType : int32_t { Value = 0, Button = 1, PassThrough = 2 };

}  // namespace engine
