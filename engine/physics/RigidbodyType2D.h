#pragma once

namespace engine {

// How a body moves: by forces and contacts, by its velocity or transform only, or not at all.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

}  // namespace engine
