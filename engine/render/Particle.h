#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

// One live particle of a particle system, in world space.
struct Particle {
    Vector2 position;
    Vector2 velocity;
    float rotation = 0;         // degrees
    float angularVelocity = 0;  // degrees per second
    Vector2 size{0.1f, 0.1f};   // world units
    Color color = Color::white();
    float age = 0;
    float lifetime = 1;
};

}  // namespace engine
