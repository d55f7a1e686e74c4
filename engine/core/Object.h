#pragma once
// Base of everything that lives in a scene (objects and components). Liveness is shared
// with weak handles through a small token: destroying flips it at once, so every stored
// handle reads as absent from that moment, while the memory is reclaimed at the end of
// the frame.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

namespace detail {
struct LifeToken {
    bool alive = true;
    bool freed = false;  // the memory is gone (alive is false too)
};
}  // namespace detail

class Object {
public:
    Object();
    Object(const Object& other);  // a copy is a new object with a new identity
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    uint64_t GetInstanceID() const { return id_; }
    bool IsAlive() const { return token_->alive; }
    const std::shared_ptr<detail::LifeToken>& LifeToken() const { return token_; }

    // For the runtime's destruction only.
    void MarkDestroyedFromRuntime() { token_->alive = false; }

protected:
    void MarkDestroyed() { token_->alive = false; }

private:
    friend class Runtime;
    friend class GameObject;
    friend class Component;
    std::shared_ptr<detail::LifeToken> token_;
    uint64_t id_;
};

// Truthiness of a possibly destroyed object pointer, valid only within one call.
inline bool IsAlive(const Object* o) { return o && o->IsAlive(); }

}  // namespace engine
