/*
 * Plays the clips of a controller's states on an object and its descendants. Advance first settles
 * which state is current, from a pending Play or a set trigger, then moves the time on, writes the
 * curve values through Sample, and calls the events passed on the way. Enter resets the playback
 * fields for a new state, and EndClip finishes a clip that does not loop and follows its next
 * state. Event callbacks can change the animator, so FireEvents reports whether the step may go
 * on.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/AnimatorSystem.h"
#include "engine/render/ColorAnimatable.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
// Loops wrapped more often than this in one step (a huge delta) fire their events once.
constexpr int kMaxLoopsPerStep = 4;
}

// Copies the settings and the controller only: current state, playback time, set triggers and a
// pending Play stay behind.
Animator::Animator(const Animator& other)
    : BehaviourT<Animator>(other), updateMode(other.updateMode), speed(other.speed), controller_(other.controller_) {}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    hasPending_ = false;
    Enter(controller_ ? controller_->DefaultState() : nullptr);
}

void Animator::SetTrigger(std::string_view name) {
    if (!IsTriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase_if(triggers_, [name](const std::string& t) { return t == name; });
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

// Only records the request; the next Advance carries it out, so calling this from an event does
// not cut the current step short. A second call before then replaces the first.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    pendingState_ = std::string(stateName);
    pendingTime_ = normalizedTime;
    hasPending_ = true;
}

void Animator::OnEnable() {
    if (auto* s = AnimatorSystem::Current()) s->Add(this);
    // Enabling starts over in the default state; set triggers are kept.
    Enter(controller_ ? controller_->DefaultState() : nullptr);
}

void Animator::OnDisable() {
    if (auto* s = AnimatorSystem::Find()) s->Remove(this);
}

void Animator::Enter(const AnimatorController::State* state, float atTime) {
    state_ = state;
    stateName_ = state ? state->name : std::string();
    time_ = atTime;
    justEntered_ = true;
    ended_ = false;
    // Both lists run parallel to the clip's bindings and Target indexes them by binding number, so
    // a clip must not gain bindings while it is playing.
    size_t n = state && state->clip ? state->clip->bindings.size() : 0;
    targets_.assign(n, Ref<GameObject>());
    resolved_.assign(n, false);
    if (state && state->clip && state->clip->disableRendererAtEnd && gameObject())
        if (auto* r = gameObject()->GetComponent<SpriteRenderer>()) r->SetEnabled(true);
}

GameObject* Animator::Target(size_t i) {
    if (!resolved_[i]) {
        // Set before the walk, so a path that leads nowhere is also searched just once until the
        // state is entered again. "Body/Face" finds Body, then Face under it; an empty path skips
        // the loop and yields the animator's own object.
        resolved_[i] = true;
        GameObject* go = gameObject();
        const std::string& path = state_->clip->bindings[i].path;
        size_t start = 0;
        while (go && start < path.size()) {
            size_t end = std::min(path.find('/', start), path.size());
            Transform* child = go->transform().Find(std::string_view(path).substr(start, end - start));
            go = child ? child->gameObject() : nullptr;
            start = end + 1;
        }
        targets_[i] = go;
    }
    return targets_[i].get();
}

void Animator::Sample(float t) {
    const AnimationClip& clip = *state_->clip;
    for (size_t i = 0; i < clip.bindings.size(); ++i) {
        const auto& b = clip.bindings[i];
        if (b.curve.empty()) continue;
        GameObject* go = Target(i);
        if (!go) continue;
        float v = IsStepProperty(b.property) ? b.curve.EvaluateStep(t) : b.curve.Evaluate(t);
        Transform& tr = go->transform();
        using P = AnimatedProperty;
        switch (b.property) {
            case P::PositionX: case P::PositionY: case P::PositionZ: {
                Vector3 p = tr.localPosition();
                (b.property == P::PositionX ? p.x : b.property == P::PositionY ? p.y : p.z) = v;
                tr.SetLocalPosition(p);
                break;
            }
            case P::RotationZ:
                tr.SetLocalEulerZ(v);
                break;
            case P::ScaleX: case P::ScaleY: case P::ScaleZ: {
                Vector3 s = tr.localScale();
                (b.property == P::ScaleX ? s.x : b.property == P::ScaleY ? s.y : s.z) = v;
                tr.SetLocalScale(s);
                break;
            }
            case P::ColorR: case P::ColorG: case P::ColorB: case P::ColorA: {
                auto* target = go->GetComponent<ColorAnimatable>();
                if (!target) break;
                Color c = target->GetAnimatedColor();
                (b.property == P::ColorR ? c.r : b.property == P::ColorG ? c.g : b.property == P::ColorB ? c.b : c.a) = v;
                target->SetAnimatedColor(c);
                break;
            }
            case P::Active:
                go->SetActive(v >= 0.5f);
                break;
            case P::RendererEnabled:
                if (auto* r = go->GetComponent<SpriteRenderer>()) r->SetEnabled(v >= 0.5f);
                break;
        }
    }
}

// Calls the events in (from, to] (or [from, to] when `includeFrom`); false when the
// animator stopped or changed state meanwhile.
bool Animator::FireEvents(float from, float to, bool includeFrom) {
    const auto* state = state_;
    auto clip = state->clip;  // kept alive even if an event swaps the controller
    for (const AnimationEvent& e : clip->events) {
        bool inside = (includeFrom ? e.time >= from : e.time > from) && e.time <= to;
        if (!inside) continue;
        GameObject* go = gameObject();
        bool received = false;
        for (Behaviour* b : go->GetComponents<Behaviour>()) {
            if (!b->IsAlive() || !b->IsActiveAndEnabled()) continue;
            try {
                if (b->CallMethod(e.functionName, e.argument)) received = true;
            } catch (const std::exception& ex) {
                // A throwing behaviour still counts as a receiver, so no missing-receiver error is
                // added, and the remaining behaviours get their call.
                Log::Exception(ex);
                received = true;
            }
        }
        if (!received)
            Log::Error("Animation event \"" + e.functionName + "\" of clip \"" + clip->name + "\" has no receiver on \"" +
                       go->name() + "\"");
        // A callback may have destroyed or disabled the animator or moved it to another state;
        // callers must then return without touching the old clip.
        if (!IsAlive() || !IsActiveAndEnabled() || state_ != state) return false;
    }
    return true;
}

void Animator::EndClip() {
    // Set before Enter, which clears it again. Without a next state the animator stays in this
    // one, ended.
    ended_ = true;
    if (state_->clip->disableRendererAtEnd)
        if (auto* r = gameObject()->GetComponent<SpriteRenderer>()) r->SetEnabled(false);
    if (!state_->next.empty() && controller_)
        if (auto* next = controller_->FindState(state_->next)) Enter(next);
}

void Animator::Advance(float dt) {
    if (!controller_ || !gameObject()) return;
    // A Play request goes ahead of the transitions; triggers stay set for a later step. Its time
    // is a fraction of the duration: 0.25 of a 2 second clip starts at 0.5.
    if (hasPending_) {
        hasPending_ = false;
        if (const auto* s = controller_->FindState(pendingState_)) {
            float len = s->clip ? s->clip->duration() : 0;
            Enter(s, pendingTime_ * len);
        } else {
            Log::Warning("Animator on \"" + gameObject()->name() + "\": no state named \"" + pendingState_ + "\"");
        }
    } else {
        // One transition per step: the first of the controller whose trigger is set.
        for (const auto& t : controller_->transitions) {
            if (!IsTriggerSet(t.trigger) || !(t.from.empty() || t.from == stateName_)) continue;
            ResetTrigger(t.trigger);
            Enter(controller_->FindState(t.to));
            break;
        }
    }
    if (!state_ || !state_->clip) return;
    const AnimationClip& clip = *state_->clip;
    const float len = clip.duration();
    const float prev = time_;
    const bool includeStart = justEntered_;
    justEntered_ = false;
    // Checked after the state changes above, so a Play or a trigger can still lead out of an ended
    // clip.
    if (ended_) return;
    time_ += std::max(0.0f, dt * speed * state_->speed);

    if (clip.loop && len > 0) {
        Sample(std::fmod(time_, len));
        // Splits the step into laps measured from the start of the lap holding prev. With len 1,
        // prev 0.8 and time_ 2.3, the events in (0.8, 1], [0, 1] and [0, 0.3] fire in turn. Laps
        // beyond kMaxLoopsPerStep fire nothing. The pose was already sampled, so callbacks see the
        // one at the end of the step.
        float loopStart = std::floor(prev / len) * len;
        float from = prev - loopStart;
        float to = time_ - loopStart;
        bool first = includeStart;
        for (int i = 0; i < kMaxLoopsPerStep && to >= 0; ++i) {
            if (!FireEvents(from, std::min(to, len), first)) return;
            if (to < len) break;
            // Events at 0 belong to the next lap; the one at `len` already fired.
            from = 0;
            first = true;
            to -= len;
            if (to < 0) break;
        }
        return;
    }
    // Clamped to len, so a long step lands exactly on the final pose and events beyond an explicit
    // length are not called. A looping clip of zero duration also comes here and ends.
    Sample(std::min(time_, len));
    if (!FireEvents(prev, std::min(time_, len), includeStart)) return;
    if (time_ >= len) EndClip();
}

// Finishes the current clip at once: final pose, then the events not yet reached, then EndClip,
// which may enter the next state. Looping clips have no end and are left alone, as are ended ones,
// so their events do not fire twice.
void Animator::SkipToEnd() {
    if (!controller_ || !gameObject() || !state_ || !state_->clip || state_->clip->loop || ended_) return;
    const float len = state_->clip->duration();
    const float prev = time_;
    const bool includeStart = justEntered_;
    justEntered_ = false;
    time_ = std::max(time_, len);
    Sample(len);
    if (!FireEvents(prev, len, includeStart)) return;
    EndClip();
}

}  // namespace engine
