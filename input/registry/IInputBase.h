#pragma once
#include <string>

namespace engine {
class Object;
}

namespace game {

// Anything that posts into the registry under a key.
class IInputBase {
public:
    virtual ~IInputBase() = default;
    virtual const std::string& InputKey() const = 0;
    // The producer has been destroyed.
    virtual bool Invalid() const = 0;
    // The scene object behind the producer, whose lifetime the registry watches between a
    // post and the tick that applies it; null for producers that outlive every post.
    virtual const engine::Object* InputObject() const { return nullptr; }
};

}  // namespace game
