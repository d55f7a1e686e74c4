#pragma once
#include <string>

#include "engine/core/Value.h"

namespace engine {

// At `time` seconds into its clip, the named operation is called (with `argument`) on
// every behaviour of the animator's object that has it.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    Value argument;
};

}  // namespace engine
