/*
 * Turns Box2D's begin and end calls for fixtures into enters and exits for pairs of colliders.
 * BeginContact and EndContact count touching fixtures in a Pair and append to events_, which
 * Deliver later plays to the behaviours on both sides. Events name their pair by index, so a slot
 * stays taken until its last event is released. Ends that arrive while suspending_ is set are just
 * counted; ResolveSuspended has to run after the step and before Deliver to end the pairs left
 * with nothing touching.
 */
#include "engine/physics/ContactDispatcher.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DConversions.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

using physics::ColliderOf;
using physics::FromB2;

namespace {
constexpr uint32_t kNoPair = UINT32_MAX;
}  // namespace

// ---------------------------------------------------------------- pairing

uint32_t ContactDispatcher::FindPair(const Collider2D* a, const Collider2D* b) const {
    // Both colliders list the pair, so the shorter list is enough. Ended pairs are passed over
    // because they merely wait for their events; a new touch starts a new pair.
    const auto& list = a->pairs_.size() <= b->pairs_.size() ? a->pairs_ : b->pairs_;
    for (uint32_t index : list) {
        const Pair& p = pairs_[index];
        if (p.ended) continue;
        if ((p.side[0] == a && p.side[1] == b) || (p.side[0] == b && p.side[1] == a)) return index;
    }
    return kNoPair;
}

uint32_t ContactDispatcher::NewPair(Collider2D* a, Collider2D* b) {
    uint32_t index;
    if (!freePairs_.empty()) {
        index = freePairs_.back();
        freePairs_.pop_back();
    } else {
        index = uint32_t(pairs_.size());
        pairs_.emplace_back();
    }
    // Taken after the slot exists, since emplace_back may move the array.
    Pair& p = pairs_[index];
    p = Pair{};
    p.used = true;
    p.side[0] = a;
    p.side[1] = b;
    a->pairs_.push_back(index);
    b->pairs_.push_back(index);
    return index;
}

void ContactDispatcher::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb) return;
    uint32_t index = FindPair(ca, cb);
    if (index != kNoPair) {
        Pair& p = pairs_[index];
        // A returning fixture contact was never taken off touching, so just the suspended count
        // drops. With touching 2 and suspended 1, this begin leaves 2 and 0 and records no event.
        if (p.suspended > 0) --p.suspended;
        else ++p.touching;
        return;
    }
    index = NewPair(ca, cb);
    Pair& p = pairs_[index];
    p.touching = 1;
    p.trigger = fa->IsSensor() || fb->IsSensor();
    // Stands for the begin event recorded below. EndPair adds one for the end, and ReleaseEvent
    // takes them off again.
    p.pendingEvents = 1;

    Event& e = events_.emplace_back();
    e.pair = index;
    e.begin = true;
    ContactInfo& info = e.info;
    info.pointCount = 0;
    info.normal.SetZero();
    // Box2D computes no manifold for sensors, so a trigger's event keeps zero points and a zero
    // normal.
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

void ContactDispatcher::EndContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    uint32_t index = FindPair(ca, cb);
    if (index == kNoPair) return;
    Pair& p = pairs_[index];
    if (suspending_) {
        // touching stays as it is until ResolveSuspended. A pair that comes back and is suspended
        // again can be listed twice, which the zero check there absorbs.
        if (p.suspended++ == 0) suspendedPairs_.push_back(index);
        return;
    }
    // Two colliders touching through two fixtures go from 2 to 1 here and stay in contact; the end
    // is recorded at 0.
    if (--p.touching > 0) return;
    EndPair(index);
}

void ContactDispatcher::EndPair(uint32_t index) {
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

void ContactDispatcher::ResolveSuspended() {
    for (uint32_t index : suspendedPairs_) {
        Pair& p = pairs_[index];
        // The entry may be stale: the fixtures came back, or the pair ended or gave up its slot
        // meanwhile.
        if (!p.used || p.ended || p.suspended == 0) continue;
        // With touching 3 and suspended 1, two fixtures still touch and the contact goes on; with
        // 2 and 2 nothing is left and the pair ends.
        p.touching -= p.suspended;
        p.suspended = 0;
        if (p.touching <= 0) EndPair(index);
    }
    suspendedPairs_.clear();
}

void ContactDispatcher::ReleaseEvent(uint32_t index) {
    Pair& p = pairs_[index];
    // After its begin is delivered a live pair has no pending events, yet it keeps its slot
    // because it has not ended.
    if (--p.pendingEvents > 0 || !p.ended) return;
    for (Collider2D* c : p.side)
        if (c) std::erase(c->pairs_, index);
    p = Pair{};
    freePairs_.push_back(index);
}

// The records themselves stay, as events may still refer to them by index; delivery finds the null
// side and skips it.
void ContactDispatcher::Forget(Collider2D* c) {
    for (uint32_t index : c->pairs_) {
        Pair& p = pairs_[index];
        for (auto& s : p.side)
            if (s == c) s = nullptr;
    }
    c->pairs_.clear();
}

std::vector<Collider2D*> ContactDispatcher::NamedColliders() const {
    std::vector<Collider2D*> out;
    for (const Pair& p : pairs_)
        if (p.used)
            for (Collider2D* c : p.side)
                if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return out;
}

// ---------------------------------------------------------------- delivery

void ContactDispatcher::Deliver() {
    if (events_.empty()) return;
    // Handlers can record new events during the pass. Swapping keeps delivering_ from growing, so
    // the event reference passed down stays valid.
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
bool ContactDispatcher::EnterAllowed(uint32_t index) const {
    const Pair& p = pairs_[index];
    for (const Collider2D* c : p.side)
        if (!c || !c->IsAlive() || !c->gameObject() || !c->gameObject()->activeInHierarchy()) return false;
    return true;
}

void ContactDispatcher::DeliverEvent(const Event& e) {
    for (int side = 0; side < 2; ++side) {
        if (e.begin) {
            if (!EnterAllowed(e.pair)) return;
            // Set per side just before its handlers run, so an exit goes only to a side that got
            // this far. If side 0's handler hides an object, side 1 gets neither enter nor exit.
            pairs_[e.pair].entered[side] = true;
        } else {
            const Pair& p = pairs_[e.pair];
            if (!p.entered[side] || !p.side[side] || !p.side[1 - side]) continue;
            // An exit asks less than an enter: the objects need not be active, so when one is
            // hidden the other side still hears of it.
            if (!p.side[side]->IsAlive() || !p.side[1 - side]->IsAlive()) continue;
        }
        Dispatch(e.pair, side, e);
    }
}

void ContactDispatcher::Dispatch(uint32_t index, int side, const Event& e) {
    Collider2D* self = pairs_[index].side[side];
    Collider2D* other = pairs_[index].side[1 - side];
    bool trigger = pairs_[index].trigger;
    Collision2D collision;
    if (!trigger) {
        collision.collider = other;
        collision.otherCollider = self;
        collision.rigidbody = other->attachedRigidbody();
        collision.otherRigidbody = self->attachedRigidbody();
        // The recorded values run from side 0 to side 1. Side 0 takes the velocity as it is and
        // the normal negated; side 1 takes the reverse, so each sees the other relative to itself.
        float sign = side == 0 ? 1.0f : -1.0f;
        collision.relativeVelocity = FromB2(sign * e.info.relativeVelocity);
        collision.contactCount = e.info.pointCount;
        for (int i = 0; i < e.info.pointCount; ++i)
            collision.contacts[size_t(i)] = {FromB2(e.info.points[i]), FromB2(-sign * e.info.normal),
                                             e.info.separations[i]};
    }
    GameObject* targets[2] = {self->gameObject(), nullptr};
    // A collider on a child object also reports to the object holding the body, unless they are
    // the same one, which would be called twice.
    if (Rigidbody2D* rb = self->attachedRigidbody(); rb && rb->gameObject() != targets[0])
        targets[1] = rb->gameObject();
    for (GameObject* go : targets) {
        if (!go) continue;
        for (size_t i = 0;; ++i) {
            // Re-checked before every call: the previous handler may have changed it all
            // (a collider freed on the spot clears itself from the pair).
            const Pair& p = pairs_[index];
            if (p.side[side] != self || p.side[1 - side] != other) return;
            if (e.begin ? !EnterAllowed(index) : !self->IsAlive() || !other->IsAlive()) return;
            // The size is read again on each round because a handler may add or remove components.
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
                // A handler that throws does not keep the remaining behaviours from being called.
                Log::Exception(ex);
            }
        }
    }
}

}  // namespace engine
