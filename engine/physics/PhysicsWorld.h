#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/b2_world.h>

#include "engine/core/RuntimeSystem.h"
#include "engine/math/Vector2.h"
#include "engine/physics/ColliderShapes.h"

class b2Contact;

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// The 2D physics world of a runtime, stepped once per fixed step after every behaviour's
// FixedUpdate: transforms written by code move their bodies, Box2D steps, moved bodies
// write their poses back, then the contacts and trigger overlaps collected during the
// step are delivered to the behaviours of both objects (never inside Box2D's step).
// Only alive, active objects and enabled behaviours receive them at the moment of
// delivery, and a contact whose collider was disabled, hidden or destroyed earlier in
// the same delivery pass reaches neither side.
class PhysicsWorld : public RuntimeSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the current runtime, created on first use.
    static PhysicsWorld& Current();

    Vector2 gravity() const;
    void SetGravity(Vector2 value);
    int velocityIterations = 8;
    int positionIterations = 3;

    // Colliders containing the world point, as of the last step (plus colliders enabled
    // since). OverlapPoint gives the first one, or null.
    Collider2D* OverlapPoint(Vector2 point);
    std::vector<Collider2D*> OverlapPointAll(Vector2 point);

    void FixedStep(float dt) override;
    // Builds the fixtures of colliders enabled or changed since the last step.
    void FlushPending();

    b2World& native() { return world_; }
    int bodyCount() const { return world_.GetBodyCount(); }

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    class Listener;

    struct ContactInfo {
        b2Vec2 points[2];
        float separations[2];
        b2Vec2 normal;  // from side 0 towards side 1
        b2Vec2 relativeVelocity;  // side 1 minus side 0
        int pointCount;
    };
    // Contact state of a pair of colliders (any number of their fixtures touching).
    struct Pair {
        Collider2D* side[2] = {nullptr, nullptr};
        int touching = 0;
        int suspended = 0;  // fixture contacts dropped by a rebuild, expected back this step
        int pendingEvents = 0;
        bool trigger = false;
        bool ended = false;
        bool used = false;
        bool entered[2] = {false, false};
    };
    struct Event {
        uint32_t pair;
        bool begin;
        ContactInfo info;
    };
    struct Carried {
        b2Body* body;
        b2Vec2 velocity;
        float angularVelocity;
    };

    // Components.
    void EnableBody(Rigidbody2D* rb);
    void DisableBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void ApplyMass(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void ForgetCollider(Collider2D* c);
    void Queue(Collider2D* c, bool force);
    void ReleaseFixtures(Collider2D* c, bool suspend);
    void DestroyOwnBody(Collider2D* c);
    static Rigidbody2D* BodyFor(const Collider2D* c);
    void Build(Collider2D* c, bool force);
    void CreateFixtures(Collider2D* c, b2Body* body, const float affine[6]);
    void CheckShape(Collider2D* c, Rigidbody2D* rb);
    void SetBodyType(b2Body* body, int type);

    // The step.
    void SyncBeforeStep(float dt);
    // Nothing in the world can move or touch anything this step.
    bool AtRest(float dt) const;
    void MoveToTransform(b2Body* body, Transform* t, bool dynamic, float dt, bool* carried);
    void Carry(b2Body* body, b2Vec2 position, float angle, float dt);
    void WriteBack();
    void Deliver();
    void DeliverEvent(const Event& e);
    bool EnterAllowed(uint32_t pair) const;
    void Dispatch(uint32_t pair, int side, const Event& e);

    // Contacts.
    void OnBegin(b2Contact* contact);
    void OnEnd(b2Contact* contact);
    uint32_t FindPair(const Collider2D* a, const Collider2D* b) const;
    void EndPair(uint32_t index);
    void ResolveSuspended();
    void ReleaseEvent(uint32_t pair);
    static void WakeTouching(b2Body* body, const b2Fixture* only = nullptr);

    std::unique_ptr<Listener> listener_;
    b2World world_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> queued_;
    std::vector<Pair> pairs_;
    std::vector<uint32_t> freePairs_;
    std::vector<Event> events_;
    std::vector<Event> delivering_;
    std::vector<uint32_t> suspendedPairs_;
    std::vector<Carried> carried_;
    float steppedDt_ = 0;  // length of the last step Box2D took
    ColliderShapes shapes_;
    bool suspending_ = false;
};

}  // namespace engine
