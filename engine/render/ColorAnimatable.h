#pragma once
#include "engine/math/Color.h"

namespace engine {

// A component whose colour animation clips can key (sprite renderers; UI graphics may
// implement it too).
class ColorAnimatable {
public:
    virtual ~ColorAnimatable() = default;
    virtual Color GetAnimatedColor() const = 0;
    virtual void SetAnimatedColor(Color c) = 0;
};

}  // namespace engine
