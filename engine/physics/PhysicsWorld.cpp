/*
 * Owns the Box2D world and keeps its bodies and fixtures in line with the components. Colliders
 * passed to Queue wait until FlushPending builds them, on the Rigidbody2D found by BodyFor or else
 * on a static body of their own. A rebuild on the same body suspends its contacts instead of
 * ending them. FixedStep syncs, simulates, settles suspended contacts, syncs back and runs the
 * handlers last, outside Box2D's locked step. bodies_ and colliders_ are registries whose members
 * store their own index, so removal swaps in the last entry.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Box2DConversions.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

using physics::ColliderOf;
using physics::FromB2;
using physics::ToB2;
using physics::ZAngle;

namespace {

constexpr float kAffineEpsilon = 1e-5f;

// Maps the collider's local frame into its body's frame.
void ComputeAffine(const Transform* ct, const Transform* frame, float out[6]) {
    Vector3 origin = frame->position();
    float angle = ZAngle(frame->rotation());
    // The negated angle undoes the frame's rotation. Its scale is not undone, since a Box2D body
    // has none; it stays in the matrix and ends up in the vertices.
    float cs = std::cos(-angle), sn = std::sin(-angle);
    auto toBody = [&](Vector3 w) {
        float dx = w.x - origin.x, dy = w.y - origin.y;
        return b2Vec2(cs * dx - sn * dy, sn * dx + cs * dy);
    };
    // The images of the origin and the two unit axes fix the whole mapping. An unrotated collider
    // in its own frame with scale (2, 3) gives ex (2, 0) and ey (0, 3), so out is {2, 0, 0, 3, 0,
    // 0}.
    b2Vec2 o = toBody(ct->TransformPoint({0, 0, 0}));
    b2Vec2 ex = toBody(ct->TransformPoint({1, 0, 0})) - o;
    b2Vec2 ey = toBody(ct->TransformPoint({0, 1, 0})) - o;
    out[0] = ex.x;
    out[1] = ey.x;
    out[2] = ex.y;
    out[3] = ey.y;
    out[4] = o.x;
    out[5] = o.y;
}

bool AffineEqual(const float a[6], const float b[6]) {
    // The tolerance is absolute up to 1 and relative above it: an entry of 100 may differ by
    // 0.001, one of 0.5 by 0.00001. Rounding noise thus does not cause rebuilds.
    for (int i = 0; i < 6; ++i)
        if (std::fabs(a[i] - b[i]) > kAffineEpsilon * std::max(1.0f, std::fabs(b[i]))) return false;
    return true;
}

b2Vec2 Apply(const float m[6], Vector2 p) { return {m[0] * p.x + m[1] * p.y + m[4], m[2] * p.x + m[3] * p.y + m[5]}; }

// Box2D turns degenerate input into a unit box, so such pieces are left out instead:
// points closer than its weld distance count once, and the rest must span an area.
bool UsablePolygon(const b2Vec2* p, int n) {
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    // Half of b2_linearSlop, squared to compare with b2DistanceSquared.
    const float weld = 0.25f * b2_linearSlop * b2_linearSlop;
    int distinct = 0;
    for (int i = 0; i < n; ++i) {
        bool unique = true;
        for (int j = 0; j < i && unique; ++j) unique = b2DistanceSquared(p[i], p[j]) >= weld;
        distinct += unique ? 1 : 0;
    }
    if (distinct < 3) return false;
    float area = 0;
    // Sums to twice the signed area, which is negative for a clockwise path, hence the fabs below.
    for (int i = 0; i < n; ++i) area += b2Cross(p[i], p[(i + 1) % n]);
    return std::fabs(area) * 0.5f > 4.0f * b2_linearSlop * b2_linearSlop;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : world_(b2Vec2(0, -9.81f)), sync_(*this) { world_.SetContactListener(&contacts_); }

PhysicsWorld::~PhysicsWorld() {
    // Components normally go first (scenes unload before systems); any left behind
    // forget the world so they never touch freed Box2D memory.
    for (Rigidbody2D* rb : bodies_) rb->DetachFromWorld();
    for (Collider2D* c : colliders_) c->DetachFromWorld();
    // A disabled collider has left colliders_ but can still be named by a record whose exit was
    // not delivered.
    for (Collider2D* c : contacts_.NamedColliders()) c->DetachFromWorld();
    world_.SetContactListener(nullptr);
}

PhysicsWorld& PhysicsWorld::Current() {
    Runtime* rt = Runtime::Current();
    if (!rt) throw InvalidOperationException("The physics world needs a running engine runtime");
    return rt->System<PhysicsWorld>();
}

Vector2 PhysicsWorld::gravity() const { return FromB2(world_.GetGravity()); }

void PhysicsWorld::SetGravity(Vector2 value) {
    world_.SetGravity(ToB2(value));
    // Box2D does not integrate sleeping bodies, so they would ignore the new gravity until
    // something else woke them.
    for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::EnableBody(Rigidbody2D* rb) {
    Transform* t = rb->transform();
    Vector3 p = t->position();
    float angle = ZAngle(t->rotation());
    if (!rb->body_) {
        b2BodyDef def;
        def.type = rb->type_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                   : rb->type_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                             : b2_staticBody;
        def.position.Set(p.x, p.y);
        def.angle = angle;
        def.linearVelocity = ToB2(rb->velocity_);
        // Degrees per second become radians: 180 turns into b2_pi.
        def.angularVelocity = rb->angularVelocity_ * b2_pi / 180.0f;
        def.linearDamping = rb->linearDrag_;
        def.angularDamping = rb->angularDrag_;
        def.gravityScale = rb->gravityScale_;
        def.fixedRotation = rb->freezeRotation_;
        def.enabled = rb->simulated_;
        rb->body_ = world_.CreateBody(&def);
        rb->world_ = this;
        rb->registryIndex_ = int(bodies_.size());
        bodies_.push_back(rb);
        ApplyMass(rb);
    } else {
        // Back from hiding: at its transform, at rest.
        SetPose(rb->body_, {p.x, p.y}, angle);
        rb->body_->SetLinearVelocity({0, 0});
        rb->body_->SetAngularVelocity(0);
        rb->body_->SetEnabled(rb->simulated_);
        rb->body_->SetAwake(true);
    }
    rb->syncedKey_ = TransformSync::PoseKey(t);
    // Moves requested earlier are dropped, as the body has just been placed at its transform.
    rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
    // Colliders built before this body existed move onto it.
    for (Collider2D* c : rb->gameObject()->GetComponentsInChildren<Collider2D>())
        if (c->world_ == this && c->registryIndex_ >= 0 && c->attached_ != rb) Queue(c, false);
}

void PhysicsWorld::DisableBody(Rigidbody2D* rb) {
    if (!rb->body_ || !rb->body_->IsEnabled()) return;
    // Has to come before SetEnabled(false), which destroys the contacts that name the neighbours.
    WakeTouching(rb->body_);
    rb->body_->SetEnabled(false);
}

void PhysicsWorld::ResumeBody(Rigidbody2D* rb) {
    rb->body_->SetEnabled(true);
    rb->body_->SetAwake(true);
    // Enabling gives the fixtures new broad-phase proxies. The flag gets them paired even if no
    // awake body makes the next step a full one.
    unpairedProxies_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
    if (!rb->body_) return;
    // Its colliders lose their fixtures now and find another body (or none) before the next step.
    auto colliders = std::move(rb->colliders_);
    rb->colliders_.clear();
    for (Collider2D* c : colliders) {
        ReleaseFixtures(c, false);
        c->attached_ = nullptr;
        if (c->registryIndex_ >= 0) Queue(c, true);
    }
    WakeTouching(rb->body_);
    world_.DestroyBody(rb->body_);
    rb->body_ = nullptr;
    // The last body takes the freed slot and learns its new index. Of three bodies, removing index
    // 0 moves index 2 there; if rb is itself the last, the two writes change nothing.
    Rigidbody2D* last = bodies_.back();
    bodies_[size_t(rb->registryIndex_)] = last;
    last->registryIndex_ = rb->registryIndex_;
    bodies_.pop_back();
    rb->DetachFromWorld();
}

void PhysicsWorld::ApplyMass(Rigidbody2D* rb) {
    b2Body* b = rb->body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Mass, centre and inertia come from the fixtures' densities. Automatic mass stops here; a set
    // mass goes on to rescale the result.
    b->ResetMassData();
    if (rb->useAutoMass_) return;
    b2MassData md;
    b->GetMassData(&md);
    // Box2D reads a mass of zero or less as 1, so the floor keeps such values tiny instead.
    float mass = std::max(rb->mass_, 0.0001f);
    bool fromShapes = b->GetFixtureList() != nullptr && md.mass > 0;
    // Inertia grows in step with mass for the same shapes: a computed mass of 2 with inertia 0.5
    // and a set mass of 6 gives 1.5. With no mass from shapes there is nothing to scale, and
    // dividing by it is avoided; the zero inertia means torque does not turn the body.
    md.I = fromShapes ? md.I * (mass / md.mass) : 0.0f;
    if (!fromShapes) md.center.SetZero();
    md.mass = mass;
    b->SetMassData(&md);
}

void PhysicsWorld::SetBodyType(b2Body* body, b2BodyType type) {
    if (body->GetType() == type) return;
    // Box2D drops every contact of a body that changes type; the ones that touch again
    // in the next step are the same contacts, not new ones.
    contacts_.SetSuspending(true);
    body->SetType(type);
    contacts_.SetSuspending(false);
    // Box2D would pair the body's proxies again only after the next step's solve, too late
    // for the dropped contacts to touch again within that step. Setting the pose it already
    // has (which changes nothing else after a type change) makes the step pair them first.
    SetPose(body, body->GetPosition(), body->GetAngle());
}

void PhysicsWorld::SetPose(b2Body* body, b2Vec2 position, float angle) {
    // SetTransform moves the proxies but leaves finding new pairs to a later step, which FixedStep
    // would skip for a world at rest without the flag.
    body->SetTransform(position, angle);
    unpairedProxies_ = true;
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::AddCollider(Collider2D* c) {
    c->world_ = this;
    if (c->registryIndex_ < 0) {
        c->registryIndex_ = int(colliders_.size());
        colliders_.push_back(c);
    }
    Queue(c, true);
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
    // Goes before DestroyOwnBody, because destroying a body frees its fixtures and would leave
    // fixtures_ dangling. Without suspension the contacts end for good.
    ReleaseFixtures(c, false);
    DestroyOwnBody(c);
    if (Rigidbody2D* rb = c->attached_) std::erase(rb->colliders_, c);
    c->attached_ = nullptr;
    if (c->queued_) {
        std::erase(queued_, c);
        c->queued_ = false;
    }
    if (c->registryIndex_ < 0) return;
    Collider2D* last = colliders_.back();
    colliders_[size_t(c->registryIndex_)] = last;
    last->registryIndex_ = c->registryIndex_;
    colliders_.pop_back();
    // Cleared last, since the swap above still reads it.
    c->registryIndex_ = -1;
}

void PhysicsWorld::ForgetCollider(Collider2D* c) { contacts_.Forget(c); }

void PhysicsWorld::Queue(Collider2D* c, bool force) {
    // A forced request is not weakened by a later unforced one; the flag holds until the collider
    // is built.
    c->forceRebuild_ = c->forceRebuild_ || force;
    if (c->queued_) return;
    c->queued_ = true;
    queued_.push_back(c);
}

void PhysicsWorld::ReleaseFixtures(Collider2D* c, bool suspend) {
    if (c->fixtures_.empty()) {
        // A build can yield no fixtures at all and still set built_, so it is cleared here too.
        c->built_ = false;
        return;
    }
    b2Body* body = c->fixtures_.front()->GetBody();
    // DestroyFixture calls EndContact on the spot, so the flag has to be set around the whole
    // loop.
    contacts_.SetSuspending(suspend);
    for (b2Fixture* f : c->fixtures_) {
        // What rests on the shape must notice it is gone.
        WakeTouching(body, f);
        body->DestroyFixture(f);
    }
    contacts_.SetSuspending(false);
    c->fixtures_.clear();
    c->built_ = false;
    // Destroying a fixture makes Box2D recompute the body's mass from densities, which would lose
    // a set mass.
    if (c->attached_) ApplyMass(c->attached_);
}

void PhysicsWorld::DestroyOwnBody(Collider2D* c) {
    if (!c->ownBody_) return;
    world_.DestroyBody(c->ownBody_);
    c->ownBody_ = nullptr;
}

void PhysicsWorld::FlushPending() {
    for (size_t i = 0; i < queued_.size(); ++i) {
        Collider2D* c = queued_[i];
        c->queued_ = false;
        // A collider skipped here keeps forceRebuild_, so it is rebuilt in full when next queued
        // and active.
        if (!c->IsActiveAndEnabled() || c->registryIndex_ < 0) continue;
        bool force = c->forceRebuild_;
        c->forceRebuild_ = false;
        Build(c, force);
    }
    queued_.clear();
}

Rigidbody2D* PhysicsWorld::BodyFor(const Collider2D* c) {
    Rigidbody2D* rb = c->gameObject()->GetComponentInParent<Rigidbody2D>();
    return rb && rb->body_ ? rb : nullptr;  // one not enabled yet adopts the collider when it is
}

void PhysicsWorld::Build(Collider2D* c, bool force) {
    Rigidbody2D* rb = BodyFor(c);
    Transform* frame = rb ? rb->transform() : c->transform();
    float affine[6];
    ComputeAffine(c->transform(), frame, affine);
    c->syncedKey_ = rb ? TransformSync::PoseKey(c->transform(), frame) : TransformSync::PoseKey(c->transform());
    // An unforced request ends here if the collider is built, on the right body and in the same
    // place relative to it.
    if (!force && c->built_ && c->attached_ == rb && AffineEqual(affine, c->affine_)) return;

    // A rebuild on the same body keeps its contacts; moving to another body does not.
    bool sameBody = c->attached_ == rb && (rb || c->ownBody_);
    // On a first build attached_ and rb may both be null; ownBody_ tells that apart from a plain
    // collider being rebuilt in place.
    ReleaseFixtures(c, sameBody);
    if (c->attached_ != rb) {
        if (c->attached_) std::erase(c->attached_->colliders_, c);
        c->attached_ = rb;
        if (rb) rb->colliders_.push_back(c);
    }
    b2Body* body;
    if (rb) {
        // A collider adopted by a rigidbody gives up its static body, whose fixtures were released
        // above.
        DestroyOwnBody(c);
        body = rb->body_;
    } else {
        if (!c->ownBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            Vector3 p = frame->position();
            def.position.Set(p.x, p.y);
            def.angle = ZAngle(frame->rotation());
            c->ownBody_ = world_.CreateBody(&def);
        }
        body = c->ownBody_;
    }
    CreateFixtures(c, body, affine);
    std::copy(affine, affine + 6, c->affine_);
    c->built_ = true;
    // CreateFixture has just recomputed the mass from densities, so a set mass is put back.
    if (rb) ApplyMass(rb);
    body->SetAwake(true);
}

void PhysicsWorld::CreateFixtures(Collider2D* c, b2Body* body, const float m[6]) {
    shapes_.Clear();
    c->AddShapes(shapes_);
    b2FixtureDef def;
    def.friction = c->friction_;
    def.restitution = c->bounciness_;
    def.density = c->density_;
    def.isSensor = c->isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    // New fixtures bring new proxies, which must be paired even when the world is at rest.
    unpairedProxies_ = true;
    const auto& pts = shapes_.points();
    for (const auto& poly : shapes_.polygons()) {
        // ColliderShapes cuts polygons to kMaxPolygonVertices points. That limit must not exceed
        // b2_maxPolygonVertices, or the loop would write past v.
        b2Vec2 v[b2_maxPolygonVertices];
        for (int i = 0; i < poly.count; ++i) v[i] = Apply(m, pts[size_t(poly.first + i)]);
        if (!UsablePolygon(v, poly.count)) continue;
        b2PolygonShape shape;
        shape.Set(v, poly.count);  // takes the hull, so a mirrored (clockwise) path is fine
        def.shape = &shape;
        // Box2D clones the shape, so the local one may go out of scope.
        c->fixtures_.push_back(body->CreateFixture(&def));
    }
    // The lengths of the mapped unit axes are the scale along each. A circle cannot become an
    // ellipse, so it takes the larger: radius 0.5 under scale (2, 3) becomes 1.5.
    float sx = std::sqrt(m[0] * m[0] + m[2] * m[2]), sy = std::sqrt(m[1] * m[1] + m[3] * m[3]);
    for (const auto& circle : shapes_.circles()) {
        float r = circle.radius * std::max(sx, sy);
        // Written as a negation so that a NaN radius is left out as well.
        if (!(r > b2_linearSlop)) continue;
        b2CircleShape shape;
        shape.m_p = Apply(m, circle.center);
        shape.m_radius = r;
        def.shape = &shape;
        c->fixtures_.push_back(body->CreateFixture(&def));
    }
}

// Rebuilds at once, without the queue, when the collider's place or scale relative to its body has
// changed; moving along with the body leaves the matrix equal. The body must already exist. It
// stays the same one, so the contacts are suspended, not ended.
void PhysicsWorld::CheckShape(Collider2D* c, Rigidbody2D* rb) {
    float affine[6];
    ComputeAffine(c->transform(), rb ? rb->transform() : c->transform(), affine);
    if (AffineEqual(affine, c->affine_)) return;
    b2Body* body = rb ? rb->body_ : c->ownBody_;
    ReleaseFixtures(c, true);
    CreateFixtures(c, body, affine);
    std::copy(affine, affine + 6, c->affine_);
    c->built_ = true;
    if (rb) ApplyMass(rb);
    body->SetAwake(true);
}

void PhysicsWorld::WakeTouching(b2Body* body, const b2Fixture* only) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        b2Contact* ct = e->contact;
        // The body's list covers its other fixtures too; with a fixture given, what touches just
        // those is left asleep.
        if (only && ct->GetFixtureA() != only && ct->GetFixtureB() != only) continue;
        e->other->SetAwake(true);
    }
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::FixedStep(float dt) {
    // Without time to simulate nothing runs, not even delivery, so recorded events wait.
    if (dt <= 0) return;
    sync_.BeforeStep(dt);
    if (!AtRest(dt)) {
        world_.Step(dt, velocityIterations, positionIterations);
        steppedDt_ = dt;
        ++simulatedSteps_;
    } else if (unpairedProxies_) {
        // All Box2D's step would do here is pair the moved proxies and clear the forces, and
        // a step of no length does just that: its collide pass finds nothing awake to update.
        world_.Step(0, velocityIterations, positionIterations);
    } else {
        // A step clears the forces itself. When it is skipped, they would otherwise pile up and
        // act together later.
        world_.ClearForces();
    }
    unpairedProxies_ = false;
    sync_.RestoreCarried();
    // Needs the step's begins to have come in, and must record the ends before Deliver sends them
    // out.
    contacts_.ResolveSuspended();
    sync_.WriteBack();
    contacts_.Deliver();
}

bool PhysicsWorld::AtRest(float dt) const {
    // A different step length changes the warm-starting ratio Box2D keeps from its last step.
    if (dt != steppedDt_) return false;
    // Box2D grows islands only from awake, enabled, non-static bodies.
    for (const b2Body* b = world_.GetBodyList(); b; b = b->GetNext())
        if (b->IsAwake() && b->IsEnabled() && b->GetType() != b2_staticBody) return false;
    return true;
}

// ---------------------------------------------------------------- queries

namespace {
struct PointQuery : b2QueryCallback {
    b2Vec2 point;
    std::vector<Collider2D*>* out;
    bool firstOnly;
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = ColliderOf(f);
        // Returning true tells Box2D to go on. The query matches bounding boxes, so TestPoint
        // makes the exact decision.
        if (!c || !c->IsActiveAndEnabled() || !f->TestPoint(point)) return true;
        // A collider built from several fixtures can be hit more than once but is listed once.
        if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        return !firstOnly;
    }
};

void QueryPoint(b2World& world, Vector2 point, std::vector<Collider2D*>& out, bool firstOnly) {
    PointQuery q;
    q.point = ToB2(point);
    q.out = &out;
    q.firstOnly = firstOnly;
    b2AABB box;
    // QueryAABB takes a box, so a tiny one around the point is used.
    box.lowerBound = q.point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.point + b2Vec2(1e-4f, 1e-4f);
    world.QueryAABB(&q, box);
}
}  // namespace

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vector2 point) {
    FlushPending();
    std::vector<Collider2D*> out;
    QueryPoint(world_, point, out, false);
    return out;
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point) {
    FlushPending();
    std::vector<Collider2D*> out;
    // Where several colliders overlap, the one returned depends on the order Box2D's tree reports
    // them.
    QueryPoint(world_, point, out, true);
    return out.empty() ? nullptr : out.front();
}

}  // namespace engine
