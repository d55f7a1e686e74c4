#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

class b2Body;

namespace engine {

// How a body moves: by forces and contacts, by its velocity or transform only, or not at all.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Force: applied over the next step (newtons). Impulse: an instant change of momentum.
enum class ForceMode2D { Force, Impulse };

class Collider2D;
class PhysicsWorld;

// A body of the physics world. It carries the colliders of its object and of children
// that have no body of their own. Dynamic bodies write their pose back to the transform
// after every step; a transform written by code moves the body before the next step
// (dynamic ones jump, kinematic and static ones are carried there over the step, so what
// rests on them moves along). Hidden, the body leaves the simulation; shown again it
// starts at its transform, at rest.
class Rigidbody2D : public ComponentT<Rigidbody2D> {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float value);
    Vector2 velocity() const;
    void SetVelocity(Vector2 value);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // The mass, unless useAutoMass takes it from the colliders' densities and areas.
    float mass() const;
    void SetMass(float value);
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool value);
    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float value);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);
    // A body that is not simulated keeps its colliders but takes part in nothing.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool value);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool value);

    // Pose of the body in the world (rotation in degrees).
    Vector2 position() const;
    float rotation() const;

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Moves the body to the pose over the next step, pushing what is in the way.
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

    bool IsAwake() const;
    void WakeUp();
    bool IsSleeping() const { return !IsAwake(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Collider2D;
    friend class PhysicsWorld;
    friend class TransformSync;

    // Out of the world (removed, or the world is going away first): the body keeps its
    // settings and drops every handle into it.
    void DetachFromWorld();

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1;
    Vector2 velocity_;
    float angularVelocity_ = 0;  // degrees per second, while there is no body
    float mass_ = 1;
    bool useAutoMass_ = false;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    bool simulated_ = true;
    bool freezeRotation_ = false;

    // Simulation state, kept by the world; never copied.
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;
    int registryIndex_ = -1;
    uint64_t syncedKey_ = 0;
    bool carried_ = false;  // moved to its transform during this step: the transform is right
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    bool movedByCall_ = false;
    Vector2 movePosition_;
    float moveRotation_ = 0;
};

}  // namespace engine
