/*
 * Detects written transforms by comparing pose keys with the key stored at the last sync, and
 * turns the differences into body motion. BeforeStep treats bodies first, then colliders, and
 * either jumps a body to its pose or lends it a velocity that covers the distance in one step.
 * RestoreCarried takes the lent velocities back once Box2D has stepped. WriteBack then copies
 * poses to the transforms and renews the keys.
 */
#include "engine/physics/TransformSync.h"

#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Box2DConversions.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

using physics::ToB2;
using physics::WrapAngle;
using physics::ZAngle;

namespace {
// Used both for distances in world units and for angles in radians.
constexpr float kPoseEpsilon = 1e-6f;
}  // namespace

// Folds in each transform's version and address from the child upwards, so a write, a new parent
// or a different order gives another key. Keys are only compared for equality.
uint64_t TransformSync::PoseKey(const Transform* t, const Transform* stop) {
    uint64_t h = 0x84222325cbf29ce4ull;
    for (; t && t != stop; t = t->parent())
        h = (h ^ (t->version() + reinterpret_cast<uintptr_t>(t))) * 0x100000001b3ull;
    return h;
}

void TransformSync::BeforeStep(float dt) {
    PhysicsWorld& w = world_;
    w.FlushPending();
    for (size_t i = 0; i < w.bodies_.size(); ++i) {
        Rigidbody2D* rb = w.bodies_[i];
        b2Body* b = rb->body_;
        if (!rb->IsAlive()) {
            // Destroyed this frame: out of the simulation now, removed at the end of the frame.
            w.DisableBody(rb);
            continue;
        }
        // A disabled body is passed over with its key and move requests untouched by this loop.
        if (!b->IsEnabled()) continue;
        Transform* t = rb->transform();
        uint64_t key = PoseKey(t);
        if (key != rb->syncedKey_) {
            rb->syncedKey_ = key;
            MoveToTransform(b, t, rb->type_ == RigidbodyType2D::Dynamic, dt, &rb->carried_);
            // The key tells that something was written, not what. It may have been the scale, so
            // the shapes are checked as well.
            for (size_t k = 0; k < rb->colliders_.size(); ++k) w.CheckShape(rb->colliders_[k], rb);
        }
        // Comes after the transform, so a dynamic body that has just jumped is carried from its
        // new place. A missing half of the request keeps the body's current value.
        if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
            if (b->GetType() != b2_staticBody) {
                b2Vec2 p = rb->hasMovePosition_ ? ToB2(rb->movePosition_) : b->GetPosition();
                float a = rb->hasMoveRotation_ ? rb->moveRotation_ * b2_pi / 180.0f : b->GetAngle();
                Carry(b, p, b->GetAngle() + WrapAngle(a - b->GetAngle()), dt);
                rb->movedByCall_ = true;
            }
            rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
        }
    }
    for (size_t i = 0; i < w.colliders_.size(); ++i) {
        Collider2D* c = w.colliders_[i];
        if (!c->built_) continue;
        if (!c->IsAlive()) {
            w.ReleaseFixtures(c, false);
            continue;
        }
        if (Rigidbody2D* rb = c->attached_) {
            Transform* frame = rb->transform();
            if (c->transform() == frame) continue;  // its body's check covers it
            // The key stops below the body's transform: moving the body leaves it unchanged, while
            // writing the collider's object or one in between changes it.
            uint64_t key = PoseKey(c->transform(), frame);
            if (key != c->syncedKey_) {
                c->syncedKey_ = key;
                if (PhysicsWorld::BodyFor(c) != rb) w.Build(c, false);  // moved to another parent
                else w.CheckShape(c, rb);
            }
            continue;
        }
        uint64_t key = PoseKey(c->transform());
        if (key == c->syncedKey_) continue;
        c->syncedKey_ = key;
        // A collider that stood on its own body now has a Rigidbody2D to belong to, so it is
        // rebuilt there instead of moved.
        if (PhysicsWorld::BodyFor(c)) {
            w.Build(c, false);
            continue;
        }
        bool carried = false;
        MoveToTransform(c->ownBody_, c->transform(), false, dt, &carried);
        w.CheckShape(c, nullptr);
    }
}

void TransformSync::MoveToTransform(b2Body* body, Transform* t, bool dynamic, float dt, bool* carried) {
    Vector3 wp = t->position();
    b2Vec2 target(wp.x, wp.y);
    float delta = WrapAngle(ZAngle(t->rotation()) - body->GetAngle());
    b2Vec2 shift = target - body->GetPosition();
    // A write that ends at the same pose neither wakes the body nor marks it as carried.
    if (std::fabs(shift.x) <= kPoseEpsilon && std::fabs(shift.y) <= kPoseEpsilon && std::fabs(delta) <= kPoseEpsilon)
        return;
    // Box2D caps a step's travel; a move beyond that is a jump, not a motion.
    bool jump = dynamic || shift.LengthSquared() > 0.81f * b2_maxTranslationSquared ||
                std::fabs(delta) > 0.9f * b2_maxRotation;
    // Both limits are nine tenths of Box2D's cap, 0.81 being 0.9 squared. With the usual cap of 2
    // units, a kinematic body shifted by 1.5 is carried and one shifted by 1.9 jumps.
    if (jump) {
        world_.SetPose(body, target, body->GetAngle() + delta);
        body->SetAwake(true);
        return;
    }
    // Box2D does not move static bodies by velocity, so the body must be kinematic to be carried.
    if (body->GetType() == b2_staticBody) world_.SetBodyType(body, b2_kinematicBody);
    Carry(body, target, body->GetAngle() + delta, dt);
    *carried = true;
}

// Needs a dt above zero. Going up 0.1 in a step of 0.02 takes a speed of 5. For a dynamic body
// with damping 0.5 and gravity -10, that becomes 5 * 1.01 + 0.2 = 5.25; the solver's gravity
// leaves 5.05 and its damping 5.
void TransformSync::Carry(b2Body* body, b2Vec2 position, float angle, float dt) {
    carried_.push_back({body, body->GetLinearVelocity(), body->GetAngularVelocity()});
    b2Vec2 v = (1.0f / dt) * (position - body->GetPosition());
    float w = WrapAngle(angle - body->GetAngle()) / dt;
    if (body->GetType() == b2_dynamicBody) {
        // The solver adds gravity and then damps before moving the body; undo both.
        v = (1.0f + dt * body->GetLinearDamping()) * v - (dt * body->GetGravityScale()) * world_.native().GetGravity();
        w *= 1.0f + dt * body->GetAngularDamping();
    }
    body->SetLinearVelocity(v);
    body->SetAngularVelocity(w);
    body->SetAwake(true);
}

// Without this a platform carried for one step would keep sliding. The list holds plain body
// pointers, so the bodies in it must live until this has run.
void TransformSync::RestoreCarried() {
    for (const Carried& c : carried_) {
        c.body->SetLinearVelocity(c.velocity);
        c.body->SetAngularVelocity(c.angularVelocity);
    }
    carried_.clear();
}

void TransformSync::WriteBack() {
    const std::vector<Rigidbody2D*>& bodies = world_.bodies_;
    for (size_t i = 0; i < bodies.size(); ++i) {
        Rigidbody2D* rb = bodies[i];
        bool carried = rb->carried_, moved = rb->movedByCall_;
        // Cleared before any skip, so a flag never lasts into the next step.
        rb->carried_ = rb->movedByCall_ = false;
        b2Body* b = rb->body_;
        // Carried to its transform: the transform already holds the pose code gave it.
        if (carried || !b->IsEnabled() || !b->IsAwake() || !rb->IsAlive()) continue;
        if (rb->type_ == RigidbodyType2D::Static) continue;
        // A body moved by MovePosition may have its old zero velocity back by now, so the velocity
        // alone would not show that it moved.
        if (rb->type_ == RigidbodyType2D::Kinematic && !moved && b->GetLinearVelocity().LengthSquared() == 0 &&
            b->GetAngularVelocity() == 0)
            continue;
        Transform* t = rb->transform();
        b2Vec2 p = b->GetPosition();
        Quaternion q = Quaternion::EulerZ(b->GetAngle() * (180.0f / b2_pi));
        // Without a parent, local and world pose are the same and the local one can be set
        // directly. Either way z is kept, since Box2D has none.
        if (!t->parent()) {
            t->SetLocalPosition({p.x, p.y, t->localPosition().z});
            t->SetLocalRotation(q);
        } else {
            t->SetPosition({p.x, p.y, t->position().z});
            t->SetRotation(q);
        }
        // The write above changed the transform's version. Without a fresh key the next BeforeStep
        // would take it for a write by code.
        rb->syncedKey_ = PoseKey(t);
    }
}

}  // namespace engine
