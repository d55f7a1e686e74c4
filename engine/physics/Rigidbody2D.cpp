/*
 * Keeps a body's settings and passes them to its Box2D body while there is one. Settings are
 * stored here first, so they can be changed before a body exists. Velocity and pose are read from
 * the live body when present, otherwise from the stored velocity or the transform. Entering and
 * leaving the simulation goes through PhysicsWorld, as does everything that affects mass. Angles
 * are degrees here and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
constexpr float kDegToRad = b2_pi / 180.0f;
constexpr float kRadToDeg = 180.0f / b2_pi;
}  // namespace

// Velocities come through the accessors, so copying a moving body takes its present motion. The
// mass is the stored setting, not the one Box2D worked out. World, body and collider list keep
// their defaults: a shared body handle would let one copy remove the other's body.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : ComponentT<Rigidbody2D>(other),
      type_(other.type_),
      gravityScale_(other.gravityScale_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()),
      mass_(other.mass_),
      useAutoMass_(other.useAutoMass_),
      linearDrag_(other.linearDrag_),
      angularDrag_(other.angularDrag_),
      simulated_(other.simulated_),
      freezeRotation_(other.freezeRotation_) {}

Rigidbody2D::~Rigidbody2D() {
    // After DetachFromWorld both handles are null, and nothing is removed twice.
    if (world_ && body_) world_->RemoveBody(this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Current().EnableBody(this); }

void Rigidbody2D::OnDisable() {
    if (world_) world_->DisableBody(this);
}

void Rigidbody2D::OnDestroy() {
    if (world_) world_->RemoveBody(this);
}

void Rigidbody2D::DetachFromWorld() {
    world_ = nullptr;
    body_ = nullptr;
    colliders_.clear();
    registryIndex_ = -1;
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    type_ = type;
    if (!body_) return;
    b2BodyType t = type == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                   : type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                        : b2_staticBody;
    world_->SetBodyType(body_, t);
    // Box2D recomputes a body's mass from its fixtures when the type changes, so the mass settings
    // must be applied after it.
    world_->ApplyMass(this);
}

void Rigidbody2D::SetGravityScale(float value) {
    gravityScale_ = value;
    if (!body_) return;
    body_->SetGravityScale(value);
    // A body resting asleep with no gravity must fall once it has some.
    body_->SetAwake(true);
}

Vector2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 value) {
    velocity_ = value;
    if (body_) body_->SetLinearVelocity({value.x, value.y});
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    // 180 degrees per second reaches Box2D as pi radians per second.
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

// Box2D reports zero mass for static and kinematic bodies, so those answer with the stored
// setting.
float Rigidbody2D::mass() const { return body_ && body_->GetType() == b2_dynamicBody ? body_->GetMass() : mass_; }

void Rigidbody2D::SetMass(float value) {
    mass_ = value;
    if (world_) world_->ApplyMass(this);
}

void Rigidbody2D::SetUseAutoMass(bool value) {
    useAutoMass_ = value;
    if (world_) world_->ApplyMass(this);
}

void Rigidbody2D::SetLinearDrag(float value) {
    linearDrag_ = value;
    if (body_) body_->SetLinearDamping(value);
}

void Rigidbody2D::SetAngularDrag(float value) {
    angularDrag_ = value;
    if (body_) body_->SetAngularDamping(value);
}

void Rigidbody2D::SetSimulated(bool value) {
    if (simulated_ == value) return;
    simulated_ = value;
    // With no body or an inactive object only the flag changes; the simulation is left as it is.
    if (!body_ || !gameObject()->activeInHierarchy()) return;
    if (value) {
        world_->ResumeBody(this);
    } else {
        world_->DisableBody(this);
    }
}

void Rigidbody2D::SetFreezeRotation(bool value) {
    freezeRotation_ = value;
    if (!body_) return;
    body_->SetFixedRotation(value);
    // Fixing or freeing the rotation makes Box2D recompute the mass data too, which would drop a
    // mass set by hand.
    if (world_) world_->ApplyMass(this);
}

Vector2 Rigidbody2D::position() const {
    // This is the body's pose, so a transform written since the last step does not show here until
    // the body has been moved to it.
    if (body_) return {body_->GetPosition().x, body_->GetPosition().y};
    Vector3 p = transform()->position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kRadToDeg : transform()->eulerZ(); }

// An impulse changes the velocity at once: 2 on a mass of 4 adds 0.5. A force acts over the next
// step. Without a body either one is dropped, not kept for later.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(torque, true);
    else body_->ApplyTorque(torque, true);
}

// Only records the target, which TransformSync::BeforeStep turns into a velocity. A second call
// before that replaces the first. Position and rotation have separate flags, so either can be
// requested alone.
void Rigidbody2D::MovePosition(Vector2 position) {
    movePosition_ = position;
    hasMovePosition_ = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    moveRotation_ = degrees;
    hasMoveRotation_ = true;
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

}  // namespace engine
