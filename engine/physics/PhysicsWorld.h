#pragma once
#include <cstdint>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "engine/core/RuntimeSystem.h"
#include "engine/math/Vector2.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/ContactDispatcher.h"
#include "engine/physics/TransformSync.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// The 2D physics world of a runtime, stepped once per fixed step after every behaviour's
// FixedUpdate: transforms written by code move their bodies, Box2D steps, moved bodies
// write their poses back (see TransformSync), then the contacts and trigger overlaps
// collected during the step are delivered (see ContactDispatcher). A world in which
// nothing is awake skips Box2D's step, which would only walk every body and contact to
// find nothing to do.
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
    // Fixed steps in which Box2D simulated; the ones the world spent at rest are not counted.
    int64_t simulatedSteps() const { return simulatedSteps_; }

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class TransformSync;

    // Bodies.
    void EnableBody(Rigidbody2D* rb);
    void DisableBody(Rigidbody2D* rb);
    void ResumeBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void ApplyMass(Rigidbody2D* rb);
    void SetBodyType(b2Body* body, b2BodyType type);
    void SetPose(b2Body* body, b2Vec2 position, float angle);

    // Colliders.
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
    static void WakeTouching(b2Body* body, const b2Fixture* only = nullptr);

    // Nothing in the world can move or touch anything this step.
    bool AtRest(float dt) const;

    ContactDispatcher contacts_;  // the world's contact listener: outlives it
    b2World world_;
    TransformSync sync_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> queued_;
    ColliderShapes shapes_;
    float steppedDt_ = 0;  // length of the last step Box2D took
    int64_t simulatedSteps_ = 0;
    // Broad-phase proxies were added or moved since Box2D last paired them.
    bool unpairedProxies_ = false;
};

}  // namespace engine
