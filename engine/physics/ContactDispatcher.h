#pragma once
#include <cstdint>
#include <vector>

#include <box2d/b2_math.h>
#include <box2d/b2_world_callbacks.h>

class b2Contact;

namespace engine {

class Collider2D;

// Pairs Box2D's fixture contacts into contacts between colliders and delivers them.
// During the step it only records: a pair of colliders begins when the first of their
// fixtures touch and ends when the last stop. After the step the recorded begins and ends
// reach the behaviours of both objects (never inside Box2D's step). Only alive, active
// objects and enabled behaviours receive them at the moment of delivery, and a contact
// whose collider was disabled, hidden or destroyed earlier in the same delivery pass
// reaches neither side.
class ContactDispatcher : public b2ContactListener {
public:
    ContactDispatcher() = default;
    ContactDispatcher(const ContactDispatcher&) = delete;
    ContactDispatcher& operator=(const ContactDispatcher&) = delete;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // While set, fixture contacts that end were dropped by a rebuild of the same shape (or
    // a body changing type) and are expected to touch again within the next step.
    void SetSuspending(bool value) { suspending_ = value; }
    // Suspended contacts that did not touch again in the step have really ended.
    void ResolveSuspended();
    // Delivers what began and ended since the last pass. Handlers may end contacts
    // (disabling, hiding, destroying); those wait for the next pass.
    void Deliver();

    // The collider is going away: the records naming it forget it.
    void Forget(Collider2D* c);
    // Every collider a record still names.
    std::vector<Collider2D*> NamedColliders() const;

private:
    struct ContactInfo {
        b2Vec2 points[2];
        float separations[2];
        b2Vec2 normal;            // from side 0 towards side 1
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

    uint32_t FindPair(const Collider2D* a, const Collider2D* b) const;
    uint32_t NewPair(Collider2D* a, Collider2D* b);
    void EndPair(uint32_t index);
    void ReleaseEvent(uint32_t index);
    void DeliverEvent(const Event& e);
    bool EnterAllowed(uint32_t index) const;
    void Dispatch(uint32_t index, int side, const Event& e);

    std::vector<Pair> pairs_;
    std::vector<uint32_t> freePairs_;
    std::vector<Event> events_;
    std::vector<Event> delivering_;
    std::vector<uint32_t> suspendedPairs_;
    bool suspending_ = false;
};

}  // namespace engine
