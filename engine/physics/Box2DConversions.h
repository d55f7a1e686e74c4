#pragma once
#include <cmath>

#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"

namespace engine {
class Collider2D;
}

// Conversions shared by the physics world's parts; not part of the engine's interface.
namespace engine::physics {

// The collider a fixture was built for.
inline Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// The rotation about z, in radians.
inline float ZAngle(const Quaternion& q) {
    return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}

// The angle in (-pi, pi].
inline float WrapAngle(float a) { return std::remainder(a, 2.0f * b2_pi); }

}  // namespace engine::physics
