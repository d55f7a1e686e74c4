/*
 * Keeps a collider's settings and passes changes on to the simulation. Friction, bounciness and
 * density go straight to the live fixtures, while a new offset or trigger state puts the collider
 * on the physics world's rebuild queue. Outside the time it is registered (registryIndex_ of 0 or
 * more) there are no fixtures, so the setters just store the value and the next build reads it.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
// Contacts mix the two fixtures' values when they are made; existing ones are refreshed.
void RefreshContacts(const std::vector<b2Fixture*>& fixtures) {
    // A collider's fixtures share one body, so the first one's contact list covers them.
    if (fixtures.empty()) return;
    for (b2ContactEdge* e = fixtures.front()->GetBody()->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        for (b2Fixture* f : fixtures)
            if (c->GetFixtureA() == f || c->GetFixtureB() == f) {
                c->ResetFriction();
                c->ResetRestitution();
                break;
            }
    }
}
}  // namespace

// Simulation state keeps its defaults, so a copy starts unregistered and gets fixtures of its own
// once enabled.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other),
      enabled_(other.enabled_),
      isTrigger_(other.isTrigger_),
      friction_(other.friction_),
      bounciness_(other.bounciness_),
      density_(other.density_),
      offset_(other.offset_) {}

Collider2D::~Collider2D() {
    if (!world_) return;
    if (registryIndex_ >= 0) world_->RemoveCollider(this);
    // Must follow RemoveCollider: destroying fixtures makes EndContact look the pair up through
    // pairs_, which this call empties.
    world_->ForgetCollider(this);
}

void Collider2D::DetachFromWorld() {
    world_ = nullptr;
    attached_ = nullptr;
    ownBody_ = nullptr;
    fixtures_.clear();
    pairs_.clear();
    registryIndex_ = -1;
    queued_ = false;
    built_ = false;
}

void Collider2D::SetEnabled(bool value) { ApplyEnabled(enabled_, value); }

void Collider2D::OnEnable() { PhysicsWorld::Current().AddCollider(this); }

void Collider2D::OnDisable() {
    if (world_ && registryIndex_ >= 0) world_->RemoveCollider(this);
}

void Collider2D::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    // A contact does not change kind: the old ones end, new ones begin next step.
    if (world_ && registryIndex_ >= 0) {
        world_->ReleaseFixtures(this, false);
        world_->Queue(this, true);
    }
}

void Collider2D::SetFriction(float value) {
    friction_ = value;
    for (b2Fixture* f : fixtures_) f->SetFriction(value);
    RefreshContacts(fixtures_);
}

void Collider2D::SetBounciness(float value) {
    bounciness_ = value;
    for (b2Fixture* f : fixtures_) f->SetRestitution(value);
    RefreshContacts(fixtures_);
}

void Collider2D::SetDensity(float value) {
    density_ = value;
    for (b2Fixture* f : fixtures_) f->SetDensity(value);
    // Box2D leaves the body's mass alone when a fixture's density changes, so it is computed again
    // here.
    if (world_ && attached_) world_->ApplyMass(attached_);
}

void Collider2D::SetOffset(Vector2 value) {
    offset_ = value;
    ShapeChanged();
}

void Collider2D::ShapeChanged() {
    if (world_ && registryIndex_ >= 0) world_->Queue(this, true);
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    // Builds a waiting change first, or the test would use the old shape.
    if (world_ && queued_) world_->FlushPending();
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({worldPoint.x, worldPoint.y})) return true;
    return false;
}

}  // namespace engine
