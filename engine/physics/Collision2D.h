#pragma once
#include <array>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/physics/ContactPoint2D.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

// A contact as one side sees it: `collider` is the other side, `otherCollider` the
// receiving side's own. Pointers are valid for the duration of the callback only.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;       // the other side's body; null for a plain collider
    Rigidbody2D* otherRigidbody = nullptr;  // the receiving side's body
    // The other side's linear velocity minus the receiving side's, as the contact began.
    Vector2 relativeVelocity;
    std::array<ContactPoint2D, 2> contacts{};
    int contactCount = 0;

    // The other side's object and transform.
    GameObject* gameObject() const;
    Transform* transform() const;
    bool CompareTag(std::string_view tag) const;
    const ContactPoint2D& GetContact(int index) const { return contacts[size_t(index)]; }
};

}  // namespace engine
