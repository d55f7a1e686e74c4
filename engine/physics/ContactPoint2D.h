#pragma once
#include "engine/math/Vector2.h"

namespace engine {

// One point of a contact as it began. The normal points from the other collider towards
// the receiving one.
struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;
    float separation = 0;
};

}  // namespace engine
