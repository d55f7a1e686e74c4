#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

constexpr uint32_t kNoPair = UINT32_MAX;
constexpr float kPoseEpsilon = 1e-6f;
constexpr float kAffineEpsilon = 1e-5f;

// Identity of a transform's world pose: changes whenever it or a parent is written or
// the parent chain changes. Walking the chain is cheap; composing poses is not.
uint64_t ChainKey(const Transform* t, const Transform* stop = nullptr) {
    uint64_t h = 0x84222325cbf29ce4ull;
    for (; t && t != stop; t = t->parent())
        h = (h ^ (t->version() + reinterpret_cast<uintptr_t>(t))) * 0x100000001b3ull;
    return h;
}

float ZAngle(const Quaternion& q) {
    return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}

// The angle in (-pi, pi].
float WrapAngle(float a) { return std::remainder(a, 2.0f * b2_pi); }

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// Maps the collider's local frame into its body's frame.
void ComputeAffine(const Transform* ct, const Transform* frame, float out[6]) {
    Vector3 origin = frame->position();
    float angle = ZAngle(frame->rotation());
    float cs = std::cos(-angle), sn = std::sin(-angle);
    auto toBody = [&](Vector3 w) {
        float dx = w.x - origin.x, dy = w.y - origin.y;
        return b2Vec2(cs * dx - sn * dy, sn * dx + cs * dy);
    };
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
    for (int i = 0; i < 6; ++i)
        if (std::fabs(a[i] - b[i]) > kAffineEpsilon * std::max(1.0f, std::fabs(b[i]))) return false;
    return true;
}

b2Vec2 Apply(const float m[6], Vector2 p) { return {m[0] * p.x + m[1] * p.y + m[4], m[2] * p.x + m[3] * p.y + m[5]}; }

// Box2D turns degenerate input into a unit box, so such pieces are left out instead:
// points closer than its weld distance count once, and the rest must span an area.
bool UsablePolygon(const b2Vec2* p, int n) {
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    const float weld = 0.25f * b2_linearSlop * b2_linearSlop;
    int distinct = 0;
    for (int i = 0; i < n; ++i) {
        bool unique = true;
        for (int j = 0; j < i && unique; ++j) unique = b2DistanceSquared(p[i], p[j]) >= weld;
        distinct += unique ? 1 : 0;
    }
    if (distinct < 3) return false;
    float area = 0;
    for (int i = 0; i < n; ++i) area += b2Cross(p[i], p[(i + 1) % n]);
    return std::fabs(area) * 0.5f > 4.0f * b2_linearSlop * b2_linearSlop;
}

}  // namespace

// ---------------------------------------------------------------- listener

class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& w) : world_(w) {}
    void BeginContact(b2Contact* contact) override { world_.OnBegin(contact); }
    void EndContact(b2Contact* contact) override { world_.OnEnd(contact); }

private:
    PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld() : listener_(std::make_unique<Listener>(*this)), world_(b2Vec2(0, -9.81f)) {
    world_.SetContactListener(listener_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally go first (scenes unload before systems); any left behind
    // forget the world so they never touch freed Box2D memory.
    for (Rigidbody2D* rb : bodies_) {
        rb->body_ = nullptr;
        rb->world_ = nullptr;
        rb->registryIndex_ = -1;
        rb->colliders_.clear();
    }
    auto forget = [](Collider2D* c) {
        c->fixtures_.clear();
        c->ownBody_ = nullptr;
        c->attached_ = nullptr;
        c->world_ = nullptr;
        c->built_ = false;
        c->registryIndex_ = -1;
        c->queued_ = false;
        c->pairs_.clear();
    };
    for (Collider2D* c : colliders_) forget(c);
    for (Pair& p : pairs_)
        if (p.used)
            for (Collider2D* c : p.side)
                if (c) forget(c);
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
        rb->body_->SetTransform({p.x, p.y}, angle);
        rb->body_->SetLinearVelocity({0, 0});
        rb->body_->SetAngularVelocity(0);
        rb->body_->SetEnabled(rb->simulated_);
        rb->body_->SetAwake(true);
    }
    rb->syncedKey_ = ChainKey(t);
    rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
    // Colliders built before this body existed move onto it.
    for (Collider2D* c : rb->gameObject()->GetComponentsInChildren<Collider2D>())
        if (c->world_ == this && c->registryIndex_ >= 0 && c->attached_ != rb) Queue(c, false);
}

void PhysicsWorld::DisableBody(Rigidbody2D* rb) {
    if (!rb->body_ || !rb->body_->IsEnabled()) return;
    WakeTouching(rb->body_);
    rb->body_->SetEnabled(false);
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
    Rigidbody2D* last = bodies_.back();
    bodies_[size_t(rb->registryIndex_)] = last;
    last->registryIndex_ = rb->registryIndex_;
    bodies_.pop_back();
    rb->registryIndex_ = -1;
}

void PhysicsWorld::ApplyMass(Rigidbody2D* rb) {
    b2Body* b = rb->body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    if (rb->useAutoMass_) return;
    b2MassData md;
    b->GetMassData(&md);
    float mass = std::max(rb->mass_, 0.0001f);
    bool fromShapes = b->GetFixtureList() != nullptr && md.mass > 0;
    md.I = fromShapes ? md.I * (mass / md.mass) : 0.0f;
    if (!fromShapes) md.center.SetZero();
    md.mass = mass;
    b->SetMassData(&md);
}

void PhysicsWorld::SetBodyType(b2Body* body, int type) {
    if (body->GetType() == b2BodyType(type)) return;
    // Box2D drops every contact of a body that changes type; the ones that touch again
    // in the next step are the same contacts, not new ones.
    suspending_ = true;
    body->SetType(b2BodyType(type));
    suspending_ = false;
    // Box2D would only pair the proxies again after the next step's solve; pairing them
    // now lets the dropped contacts touch again within that step.
    const_cast<b2ContactManager&>(world_.GetContactManager()).FindNewContacts();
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
    c->registryIndex_ = -1;
}

void PhysicsWorld::ForgetCollider(Collider2D* c) {
    for (uint32_t index : c->pairs_) {
        Pair& p = pairs_[index];
        for (auto& s : p.side)
            if (s == c) s = nullptr;
    }
    c->pairs_.clear();
}

void PhysicsWorld::Queue(Collider2D* c, bool force) {
    c->forceRebuild_ = c->forceRebuild_ || force;
    if (c->queued_) return;
    c->queued_ = true;
    queued_.push_back(c);
}

void PhysicsWorld::ReleaseFixtures(Collider2D* c, bool suspend) {
    if (c->fixtures_.empty()) {
        c->built_ = false;
        return;
    }
    b2Body* body = c->fixtures_.front()->GetBody();
    suspending_ = suspend;
    for (b2Fixture* f : c->fixtures_) {
        // What rests on the shape must notice it is gone.
        WakeTouching(body, f);
        body->DestroyFixture(f);
    }
    suspending_ = false;
    c->fixtures_.clear();
    c->built_ = false;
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
    c->syncedKey_ = rb ? ChainKey(c->transform(), frame) : ChainKey(c->transform());
    if (!force && c->built_ && c->attached_ == rb && AffineEqual(affine, c->affine_)) return;

    // A rebuild on the same body keeps its contacts; moving to another body does not.
    bool sameBody = c->attached_ == rb && (rb || c->ownBody_);
    ReleaseFixtures(c, sameBody);
    if (c->attached_ != rb) {
        if (c->attached_) std::erase(c->attached_->colliders_, c);
        c->attached_ = rb;
        if (rb) rb->colliders_.push_back(c);
    }
    b2Body* body;
    if (rb) {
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
    const auto& pts = shapes_.points();
    for (const auto& poly : shapes_.polygons()) {
        b2Vec2 v[b2_maxPolygonVertices];
        for (int i = 0; i < poly.count; ++i) v[i] = Apply(m, pts[size_t(poly.first + i)]);
        if (!UsablePolygon(v, poly.count)) continue;
        b2PolygonShape shape;
        shape.Set(v, poly.count);  // takes the hull, so a mirrored (clockwise) path is fine
        def.shape = &shape;
        c->fixtures_.push_back(body->CreateFixture(&def));
    }
    float sx = std::sqrt(m[0] * m[0] + m[2] * m[2]), sy = std::sqrt(m[1] * m[1] + m[3] * m[3]);
    for (const auto& circle : shapes_.circles()) {
        float r = circle.radius * std::max(sx, sy);
        if (!(r > b2_linearSlop)) continue;
        b2CircleShape shape;
        shape.m_p = Apply(m, circle.center);
        shape.m_radius = r;
        def.shape = &shape;
        c->fixtures_.push_back(body->CreateFixture(&def));
    }
}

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
        if (only && ct->GetFixtureA() != only && ct->GetFixtureB() != only) continue;
        e->other->SetAwake(true);
    }
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0) return;
    SyncBeforeStep(dt);
    if (AtRest(dt)) {
        // What Box2D's step would still do for a world with nothing awake: pair moved
        // proxies and clear forces. Its collide, solve and TOI passes walk every contact
        // and body only to skip them all.
        const_cast<b2ContactManager&>(world_.GetContactManager()).FindNewContacts();
        world_.ClearForces();
    } else {
        world_.Step(dt, velocityIterations, positionIterations);
        steppedDt_ = dt;
    }
    for (const Carried& c : carried_) {
        c.body->SetLinearVelocity(c.velocity);
        c.body->SetAngularVelocity(c.angularVelocity);
    }
    carried_.clear();
    ResolveSuspended();
    WriteBack();
    Deliver();
}

bool PhysicsWorld::AtRest(float dt) const {
    // A different step length changes the warm-starting ratio Box2D keeps from its last step.
    if (dt != steppedDt_) return false;
    // Box2D grows islands only from awake, enabled, non-static bodies.
    for (const b2Body* b = world_.GetBodyList(); b; b = b->GetNext())
        if (b->IsAwake() && b->IsEnabled() && b->GetType() != b2_staticBody) return false;
    return true;
}

void PhysicsWorld::Carry(b2Body* body, b2Vec2 position, float angle, float dt) {
    carried_.push_back({body, body->GetLinearVelocity(), body->GetAngularVelocity()});
    b2Vec2 v = (1.0f / dt) * (position - body->GetPosition());
    float w = WrapAngle(angle - body->GetAngle()) / dt;
    if (body->GetType() == b2_dynamicBody) {
        // The solver adds gravity and then damps before moving the body; undo both.
        v = (1.0f + dt * body->GetLinearDamping()) * v - (dt * body->GetGravityScale()) * world_.GetGravity();
        w *= 1.0f + dt * body->GetAngularDamping();
    }
    body->SetLinearVelocity(v);
    body->SetAngularVelocity(w);
    body->SetAwake(true);
}

void PhysicsWorld::MoveToTransform(b2Body* body, Transform* t, bool dynamic, float dt, bool* carried) {
    Vector3 wp = t->position();
    b2Vec2 target(wp.x, wp.y);
    float delta = WrapAngle(ZAngle(t->rotation()) - body->GetAngle());
    b2Vec2 shift = target - body->GetPosition();
    if (std::fabs(shift.x) <= kPoseEpsilon && std::fabs(shift.y) <= kPoseEpsilon && std::fabs(delta) <= kPoseEpsilon)
        return;
    // Box2D caps a step's travel; a move beyond that is a jump, not a motion.
    bool jump = dynamic || shift.LengthSquared() > 0.81f * b2_maxTranslationSquared || std::fabs(delta) > 0.9f * b2_maxRotation;
    if (jump) {
        body->SetTransform(target, body->GetAngle() + delta);
        body->SetAwake(true);
        return;
    }
    if (body->GetType() == b2_staticBody) SetBodyType(body, b2_kinematicBody);
    Carry(body, target, body->GetAngle() + delta, dt);
    *carried = true;
}

void PhysicsWorld::SyncBeforeStep(float dt) {
    FlushPending();
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D* rb = bodies_[i];
        b2Body* b = rb->body_;
        if (!rb->IsAlive()) {
            // Destroyed this frame: out of the simulation now, removed at the end of the frame.
            DisableBody(rb);
            continue;
        }
        if (!b->IsEnabled()) continue;
        Transform* t = rb->transform();
        uint64_t key = ChainKey(t);
        if (key != rb->syncedKey_) {
            rb->syncedKey_ = key;
            MoveToTransform(b, t, rb->type_ == RigidbodyType2D::Dynamic, dt, &rb->carried_);
            for (size_t k = 0; k < rb->colliders_.size(); ++k) CheckShape(rb->colliders_[k], rb);
        }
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
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D* c = colliders_[i];
        if (!c->built_) continue;
        if (!c->IsAlive()) {
            ReleaseFixtures(c, false);
            continue;
        }
        if (Rigidbody2D* rb = c->attached_) {
            Transform* frame = rb->transform();
            if (c->transform() == frame) continue;  // its body's check covers it
            uint64_t key = ChainKey(c->transform(), frame);
            if (key != c->syncedKey_) {
                c->syncedKey_ = key;
                if (BodyFor(c) != rb) Build(c, false);  // moved to another parent
                else CheckShape(c, rb);
            }
            continue;
        }
        uint64_t key = ChainKey(c->transform());
        if (key == c->syncedKey_) continue;
        c->syncedKey_ = key;
        if (BodyFor(c)) {
            Build(c, false);
            continue;
        }
        bool carried = false;
        MoveToTransform(c->ownBody_, c->transform(), false, dt, &carried);
        CheckShape(c, nullptr);
    }
}

void PhysicsWorld::WriteBack() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D* rb = bodies_[i];
        bool carried = rb->carried_, moved = rb->movedByCall_;
        rb->carried_ = rb->movedByCall_ = false;
        b2Body* b = rb->body_;
        // Carried to its transform: the transform already holds the pose code gave it.
        if (carried || !b->IsEnabled() || !b->IsAwake() || !rb->IsAlive()) continue;
        if (rb->type_ == RigidbodyType2D::Static) continue;
        if (rb->type_ == RigidbodyType2D::Kinematic && !moved && b->GetLinearVelocity().LengthSquared() == 0 &&
            b->GetAngularVelocity() == 0)
            continue;
        Transform* t = rb->transform();
        b2Vec2 p = b->GetPosition();
        Quaternion q = Quaternion::EulerZ(b->GetAngle() * (180.0f / b2_pi));
        if (!t->parent()) {
            t->SetLocalPosition({p.x, p.y, t->localPosition().z});
            t->SetLocalRotation(q);
        } else {
            t->SetPosition({p.x, p.y, t->position().z});
            t->SetRotation(q);
        }
        rb->syncedKey_ = ChainKey(t);
    }
}

// ---------------------------------------------------------------- contacts

uint32_t PhysicsWorld::FindPair(const Collider2D* a, const Collider2D* b) const {
    const auto& list = a->pairs_.size() <= b->pairs_.size() ? a->pairs_ : b->pairs_;
    for (uint32_t index : list) {
        const Pair& p = pairs_[index];
        if (p.ended) continue;
        if ((p.side[0] == a && p.side[1] == b) || (p.side[0] == b && p.side[1] == a)) return index;
    }
    return kNoPair;
}

void PhysicsWorld::OnBegin(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb) return;
    uint32_t index = FindPair(ca, cb);
    if (index != kNoPair) {
        Pair& p = pairs_[index];
        if (p.suspended > 0) --p.suspended;
        else ++p.touching;
        return;
    }
    if (!freePairs_.empty()) {
        index = freePairs_.back();
        freePairs_.pop_back();
    } else {
        index = uint32_t(pairs_.size());
        pairs_.emplace_back();
    }
    Pair& p = pairs_[index];
    p = Pair{};
    p.used = true;
    p.side[0] = ca;
    p.side[1] = cb;
    p.touching = 1;
    p.trigger = fa->IsSensor() || fb->IsSensor();
    p.pendingEvents = 1;
    ca->pairs_.push_back(index);
    cb->pairs_.push_back(index);

    Event& e = events_.emplace_back();
    e.pair = index;
    e.begin = true;
    ContactInfo& info = e.info;
    info.pointCount = 0;
    info.normal.SetZero();
    if (!p.trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        info.pointCount = std::min(contact->GetManifold()->pointCount, 2);
        info.normal = wm.normal;
        for (int i = 0; i < info.pointCount; ++i) {
            info.points[i] = wm.points[i];
            info.separations[i] = wm.separations[i];
        }
    }
    info.relativeVelocity = fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity();
}

void PhysicsWorld::OnEnd(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    uint32_t index = FindPair(ca, cb);
    if (index == kNoPair) return;
    Pair& p = pairs_[index];
    if (suspending_) {
        if (p.suspended++ == 0) suspendedPairs_.push_back(index);
        return;
    }
    if (--p.touching > 0) return;
    EndPair(index);
}

void PhysicsWorld::EndPair(uint32_t index) {
    Pair& p = pairs_[index];
    p.ended = true;
    p.touching = 0;
    p.suspended = 0;
    ++p.pendingEvents;
    Event& e = events_.emplace_back();
    e.pair = index;
    e.begin = false;
    e.info = {};
}

void PhysicsWorld::ResolveSuspended() {
    // Contacts a rebuild dropped that did not touch again have really ended.
    for (uint32_t index : suspendedPairs_) {
        Pair& p = pairs_[index];
        if (!p.used || p.ended || p.suspended == 0) continue;
        p.touching -= p.suspended;
        p.suspended = 0;
        if (p.touching <= 0) EndPair(index);
    }
    suspendedPairs_.clear();
}

void PhysicsWorld::ReleaseEvent(uint32_t index) {
    Pair& p = pairs_[index];
    if (--p.pendingEvents > 0 || !p.ended) return;
    for (Collider2D* c : p.side)
        if (c) std::erase(c->pairs_, index);
    p = Pair{};
    freePairs_.push_back(index);
}

// ---------------------------------------------------------------- delivery

void PhysicsWorld::Deliver() {
    if (events_.empty()) return;
    // Handlers may end contacts (disabling, hiding, destroying); those events wait for
    // the next pass.
    std::swap(events_, delivering_);
    for (size_t i = 0; i < delivering_.size(); ++i) {
        DeliverEvent(delivering_[i]);
        ReleaseEvent(delivering_[i].pair);
    }
    delivering_.clear();
}

// A contact that began in the step reaches both sides while both objects are there and
// shown; a collider switched off by the first handler does not withdraw it (both pieces of
// a merge switch their colliders off, and the second still has to decide its part).
bool PhysicsWorld::EnterAllowed(uint32_t index) const {
    const Pair& p = pairs_[index];
    for (const Collider2D* c : p.side)
        if (!c || !c->IsAlive() || !c->gameObject() || !c->gameObject()->activeInHierarchy()) return false;
    return true;
}

void PhysicsWorld::DeliverEvent(const Event& e) {
    for (int side = 0; side < 2; ++side) {
        if (e.begin) {
            if (!EnterAllowed(e.pair)) return;
            pairs_[e.pair].entered[side] = true;
        } else {
            const Pair& p = pairs_[e.pair];
            if (!p.entered[side] || !p.side[side] || !p.side[1 - side]) continue;
            if (!p.side[side]->IsAlive() || !p.side[1 - side]->IsAlive()) continue;
        }
        Dispatch(e.pair, side, e);
    }
}

void PhysicsWorld::Dispatch(uint32_t index, int side, const Event& e) {
    Collider2D* self = pairs_[index].side[side];
    Collider2D* other = pairs_[index].side[1 - side];
    bool trigger = pairs_[index].trigger;
    Collision2D collision;
    if (!trigger) {
        collision.collider = other;
        collision.otherCollider = self;
        collision.rigidbody = other->attached_;
        collision.otherRigidbody = self->attached_;
        float sign = side == 0 ? 1.0f : -1.0f;
        collision.relativeVelocity = FromB2(sign * e.info.relativeVelocity);
        collision.contactCount = e.info.pointCount;
        for (int i = 0; i < e.info.pointCount; ++i)
            collision.contacts[size_t(i)] = {FromB2(e.info.points[i]), FromB2(-sign * e.info.normal), e.info.separations[i]};
    }
    GameObject* targets[2] = {self->gameObject(), nullptr};
    if (self->attached_ && self->attached_->gameObject() != targets[0]) targets[1] = self->attached_->gameObject();
    for (GameObject* go : targets) {
        if (!go) continue;
        for (size_t i = 0;; ++i) {
            // Re-checked before every call: the previous handler may have changed it all
            // (a collider freed on the spot clears itself from the pair).
            const Pair& p = pairs_[index];
            if (p.side[side] != self || p.side[1 - side] != other) return;
            if (e.begin ? !EnterAllowed(index) : !self->IsAlive() || !other->IsAlive()) return;
            if (i >= go->components().size()) break;
            auto* b = dynamic_cast<Behaviour*>(go->components()[i].get());
            if (!b || !b->IsActiveAndEnabled()) continue;
            try {
                if (trigger) {
                    if (e.begin) b->OnTriggerEnter2D(other);
                    else b->OnTriggerExit2D(other);
                } else {
                    if (e.begin) b->OnCollisionEnter2D(collision);
                    else b->OnCollisionExit2D(collision);
                }
            } catch (const std::exception& ex) {
                Log::Exception(ex);
            }
        }
    }
}

// ---------------------------------------------------------------- queries

namespace {
struct PointQuery : b2QueryCallback {
    b2Vec2 point;
    std::vector<Collider2D*>* out;
    bool firstOnly;
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = ColliderOf(f);
        if (!c || !c->IsActiveAndEnabled() || !f->TestPoint(point)) return true;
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
    QueryPoint(world_, point, out, true);
    return out.empty() ? nullptr : out.front();
}

}  // namespace engine
