#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

class b2Body;
class b2Fixture;

namespace engine {

class ColliderShapes;
class PhysicsWorld;
class Rigidbody2D;

// A shape taking part in the simulation. Its fixtures go on the nearest Rigidbody2D of
// its object or a parent; without one the collider is static, on a body of its own at
// its transform. The transform's scale (a negative x mirrors) and the parent chain apply
// to the shape. Disabling a collider ends all its contacts; enabling it again lets it
// begin new ones from the next physics step.
class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool IsEnabledSelf() const override { return enabled_; }

    // A trigger overlaps instead of colliding and reports trigger callbacks.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    float friction() const { return friction_; }
    void SetFriction(float value);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float value);
    // Gives the body its mass when the body uses automatic mass.
    float density() const { return density_; }
    void SetDensity(float value);
    // Shifts the shape in local coordinates (before scale).
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 value);

    // The body the collider's fixtures are on; null for a static collider.
    Rigidbody2D* attachedRigidbody() const { return attached_; }
    // Whether the world point lies inside the collider's shape, as the world last built it.
    bool OverlapPoint(Vector2 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Appends the shapes in local coordinates, offset included.
    virtual void AddShapes(ColliderShapes& out) const = 0;
    // The geometry changed: rebuilt before the next step.
    void ShapeChanged();

private:
    friend class ContactDispatcher;
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    friend class TransformSync;

    // The world is going away first: the collider keeps its settings and drops every
    // handle into it.
    void DetachFromWorld();

    bool enabled_ = true;
    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float density_ = 1;
    Vector2 offset_;

    // Simulation state, kept by the world; never copied.
    PhysicsWorld* world_ = nullptr;
    Rigidbody2D* attached_ = nullptr;
    b2Body* ownBody_ = nullptr;  // static (or moved-by-code kinematic) body of a plain collider
    std::vector<b2Fixture*> fixtures_;
    std::vector<uint32_t> pairs_;  // contact records naming this collider
    int registryIndex_ = -1;
    bool queued_ = false;
    bool forceRebuild_ = false;
    bool built_ = false;
    uint64_t syncedKey_ = 0;
    float affine_[6] = {};  // local -> body: x' = a x + b y + tx, y' = c x + d y + ty
};

}  // namespace engine
