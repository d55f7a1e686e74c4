/*
 * Steps tweens frame by frame and applies their eased values to a transform or a setter. Create
 * splits a tween into a hot_ entry for the frame loop and a cold_ slot for the rest, linked both
 * ways by index; a handle names the slot and its generation. Advance waits out the delay, captures
 * the start value, writes, and at the end runs the completion callback. Stopping only sets a flag,
 * so indices hold while callbacks run; Compact later drops dead entries and recycles their slots.
 * Growing hot_ can move its entries, so references into it are short-lived.
 */
#include "engine/tween/TweenManager.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Returns a reference so Merge can assign through it; an index other than 0 or 1 means z.
float& Axis(Vector3& v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// Takes the driven axes from `value` and the others from `current`.
Vector3 Merge(Vector3 current, Vector3 value, uint8_t axes) {
    // Bit i stands for axis i: axes 2 with current (1, 2, 3) and value (0, 9, 0) gives (1, 9, 3).
    for (int i = 0; i < 3; ++i)
        if (axes & (1u << i)) Axis(current, i) = Axis(value, i);
    return current;
}

}  // namespace

TweenManager::~TweenManager() = default;

// Takes the most recently freed slot, or grows cold_. Compact has already raised a freed slot's
// generation, so handles to its former tween no longer match.
Tween TweenManager::Create(Kind kind, Transform* transform, Vector3 end, uint8_t axes, float duration) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(cold_.size());
        cold_.emplace_back();
    }
    Cold& c = cold_[slot];
    c.used = true;
    // The index the push_back below will fill, so it must be read before the push.
    c.dense = static_cast<uint32_t>(hot_.size());
    Hot h{};
    // Negative and NaN durations become 0; such a tween ends in the frame it starts.
    h.duration = duration > 0 ? duration : 0;
    h.ease = defaultEase;
    h.kind = kind;
    // Drops stray bits, so Write's comparison with XYZ recognises a full write.
    h.axes = axes & XYZ;
    h.slot = slot;
    h.to = end;
    h.transform = transform;
    if (transform && transform->gameObject()) {
        // The shared pointer keeps the token itself alive after the object dies, so the raw h.life
        // stays readable until Compact resets it.
        c.lifeOwner = transform->gameObject()->LifeToken();
        c.target = transform;
        h.life = c.lifeOwner.get();
    }
    hot_.push_back(h);
    return Tween(this, slot, c.generation);
}

Tween TweenManager::To(Transform* target, Property property, Vector3 end, uint8_t axes, float duration) {
    if (!target || !IsAlive(target->gameObject())) return {};
    Kind kind = property == Property::LocalScale ? Kind::LocalScale
                : property == Property::Position ? Kind::Position
                                                 : Kind::LocalPosition;
    return Create(kind, target, end, axes, duration);
}

Tween TweenManager::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                       float duration) {
    // No transform is passed, so Create leaves life null and the frame loop's object check does
    // not apply.
    Tween t = Create(Kind::Custom, nullptr, end, XYZ, duration);
    Cold& c = cold_[t.slot_];
    c.get = std::move(getter);
    c.set = std::move(setter);
    return t;
}

Tween TweenManager::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                       float duration) {
    // Runs as a Vector3 tween whose z never reaches the caller's setter.
    return To([g = std::move(getter)] { return Vector3(g()); },
              [s = std::move(setter)](Vector3 v) { s(Vector2(v.x, v.y)); }, Vector3(end), duration);
}

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                       float duration) {
    // The number travels in x.
    return To([g = std::move(getter)] { return Vector3(g(), 0, 0); },
              [s = std::move(setter)](Vector3 v) { s(v.x); }, Vector3(end, 0, 0), duration);
}

// Gives null for an unknown slot, a freed or reused one, and a tween that is dead but not yet
// compacted. `used` is tested before `dense`, which is stale in a free slot. Don't keep the
// pointer across a creation or Compact.
TweenManager::Hot* TweenManager::Find(uint32_t slot, uint32_t generation) {
    if (slot >= cold_.size()) return nullptr;
    Cold& c = cold_[slot];
    if (!c.used || c.generation != generation) return nullptr;
    Hot& h = hot_[c.dense];
    return (h.flags & kDead) ? nullptr : &h;
}

const TweenManager::Hot* TweenManager::Find(uint32_t slot, uint32_t generation) const {
    return const_cast<TweenManager*>(this)->Find(slot, generation);
}

// Uses the transform unchecked: Advance and Stop test the life token before they get here.
Vector3 TweenManager::Read(const Hot& h) const {
    switch (h.kind) {
        case Kind::LocalScale:
            return h.transform->localScale();
        case Kind::Position:
            return h.transform->position();
        case Kind::LocalPosition:
            return h.transform->localPosition();
        case Kind::Custom: {
            auto& get = cold_[h.slot].get;
            return get ? get() : Vector3{};
        }
    }
    return {};
}

// In one frame, an X tween writing 5 and a Y tween writing 7 on (0, 0, 0) leave (5, 7, 0).
void TweenManager::Write(const Hot& h, Vector3 value) {
    // Single-axis tweens re-read the others, so tweens of different axes combine.
    bool partial = h.axes != XYZ;
    switch (h.kind) {
        case Kind::LocalScale:
            h.transform->SetLocalScale(partial ? Merge(h.transform->localScale(), value, h.axes) : value);
            break;
        case Kind::Position:
            h.transform->SetPosition(partial ? Merge(h.transform->position(), value, h.axes) : value);
            break;
        case Kind::LocalPosition:
            h.transform->SetLocalPosition(partial ? Merge(h.transform->localPosition(), value, h.axes)
                                                  : value);
            break;
        case Kind::Custom:
            if (auto& set = cold_[h.slot].set) set(value);
            break;
    }
}

// Runs once the delay is over, so the tween departs from the value its target has then. Undriven
// axes of `to` take the start value, replacing the filler zeros callers pass.
void TweenManager::Start(Hot& h) {
    h.flags |= kStarted;
    h.from = Read(h);
    h.to = Merge(h.from, h.to, h.axes);
}

void TweenManager::RunCompletion(uint32_t slot) {
    // Moved out first: the callback may start tweens that reuse storage.
    std::function<void()> callback = std::move(cold_[slot].onComplete);
    // A moved-from std::function has an unspecified state; clearing it ensures the callback cannot
    // run twice.
    cold_[slot].onComplete = nullptr;
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}

void TweenManager::Stop(size_t index, bool complete) {
    Hot& h = hot_[index];
    if (h.flags & kDead) return;
    // Set before the setter and callback run, so a nested kill of this tween returns early. The
    // entry stays in place until the next Compact.
    h.flags |= kDead;
    ++deadCount_;
    if (!complete) return;
    // With the object gone there is nothing to write to, and the callback is skipped too.
    if (h.life && !h.life->alive) return;
    // A tween still in its delay has not had its undriven axes filled in.
    if (!(h.flags & kStarted)) Start(h);
    Write(h, h.to);
    RunCompletion(h.slot);
}

void TweenManager::Advance(float scaledDelta, float unscaledDelta) {
    const size_t count = hot_.size();  // tweens started by callbacks wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        // Fetched anew on each turn, since a callback in the previous one may have grown hot_.
        Hot& h = hot_[i];
        if (h.flags & kDead) continue;
        if (h.life && !h.life->alive) {  // the target is gone: stop without a word
            h.flags |= kDead;
            ++deadCount_;
            continue;
        }
        float dt = (h.flags & kRealTime) ? unscaledDelta : scaledDelta;
        if (!(h.flags & kStarted)) {
            h.delay -= dt;
            if (h.delay > 0) continue;
            // With a delay of 0.25 and a dt of 0.4, delay drops to -0.15 and the tween starts with
            // 0.15 already elapsed. Without a delay, the whole dt counts.
            dt = -h.delay;  // the part of this frame left after the delay
            h.delay = 0;
            Start(h);
        }
        h.elapsed += dt;
        // Passing this test implies a duration above 0, so the division below is never by zero.
        if (h.elapsed < h.duration) {
            float e = EaseEvaluate(h.ease, h.elapsed / h.duration);
            Write(h, Vector3::LerpUnclamped(h.from, h.to, e));
            continue;
        }
        // Marked first, so a kill from the callback neither counts this tween nor completes it
        // again.
        h.flags |= kDead;
        ++deadCount_;
        // Writes the end value itself rather than an eased one, so no rounding remains.
        Write(h, h.to);
        RunCompletion(h.slot);  // `h` may be invalid from here on
    }
    if (deadCount_ > 0) Compact();
}

// Slides live entries down in creation order. With A live, B dead and C live, C moves from index 2
// to 1 and its slot's dense follows. Must not run while a loop is walking hot_ by index.
void TweenManager::Compact() {
    size_t out = 0;
    for (size_t i = 0; i < hot_.size(); ++i) {
        Hot& h = hot_[i];
        Cold& c = cold_[h.slot];
        if (h.flags & kDead) {
            // Invalidates the handles still naming this slot before it is offered for reuse.
            ++c.generation;
            c.used = false;
            c.id.clear();
            c.onComplete = nullptr;
            c.lifeOwner.reset();
            c.target = nullptr;
            c.get = nullptr;
            c.set = nullptr;
            freeSlots_.push_back(h.slot);
            continue;
        }
        c.dense = static_cast<uint32_t>(out);
        if (out != i) hot_[out] = h;
        ++out;
    }
    // Shrinking keeps the vector's capacity for later tweens.
    hot_.resize(out);
    deadCount_ = 0;
}

int TweenManager::Kill(std::string_view id, bool complete) {
    size_t hash = std::hash<std::string_view>{}(id);
    int killed = 0;
    // Tweens started by completion callbacks land past this count and are spared.
    const size_t count = hot_.size();
    for (size_t i = 0; i < count; ++i) {
        const Hot& h = hot_[i];
        // The hash rejects most entries cheaply; comparing the string settles collisions.
        if ((h.flags & kDead) || h.idHash != hash || cold_[h.slot].id != id) continue;
        Stop(i, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillTarget(const void* target, bool complete) {
    // Custom tweens are created with a null target, so null would otherwise match them.
    if (!target) return 0;
    int killed = 0;
    const size_t count = hot_.size();
    for (size_t i = 0; i < count; ++i) {
        if ((hot_[i].flags & kDead) || cold_[hot_[i].slot].target != target) continue;
        Stop(i, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    const size_t count = hot_.size();
    for (size_t i = 0; i < count; ++i) {
        if (hot_[i].flags & kDead) continue;
        Stop(i, complete);
        ++killed;
    }
    return killed;
}

// Ignores tweens whose object has died, even before a frame has marked them dead.
bool TweenManager::IsTweening(std::string_view id) const {
    size_t hash = std::hash<std::string_view>{}(id);
    for (const Hot& h : hot_)
        if (!(h.flags & kDead) && h.idHash == hash && cold_[h.slot].id == id && !(h.life && !h.life->alive))
            return true;
    return false;
}

bool TweenManager::IsTweeningTarget(const void* target) const {
    if (!target) return false;
    for (const Hot& h : hot_)
        if (!(h.flags & kDead) && cold_[h.slot].target == target && !(h.life && !h.life->alive)) return true;
    return false;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (const Hot& h : hot_)
        if (!(h.flags & kDead) && !(h.life && !h.life->alive)) ++n;
    return n;
}

void TweenManager::Update() {
    Advance(Time::deltaTime(), Time::unscaledDeltaTime());
}

void TweenManager::Shutdown() {
    // Callbacks may hold handles into scenes that are about to go; none runs after this.
    KillAll(false);
    // Releases the stored functions with their captures now, as no later frame will do it.
    Compact();
}

}  // namespace engine
