#pragma once
// Plays an animator controller on its object: named triggers start transitions, clips
// drive properties of the object and its children, and clip events call named
// operations of the behaviours on the same object. Advanced once per frame by the
// animator system, after the behaviours' updates.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimatorController.h"

namespace engine {

// Which clock an animator runs on: game time (stops at time scale 0) or unscaled time
// (menus and pause screens keep animating).
enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public BehaviourT<Animator> {
public:
    Animator() = default;
    Animator(const Animator& other);

    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1.0f;

    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
    // Takes a controller and restarts in its default state.
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);

    // A trigger stays set until a transition uses it (or it is reset).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // Jumps to a state at the next update, at a fraction of its clip.
    void Play(std::string_view stateName, float normalizedTime = 0);

    // The state being played (empty without a controller).
    const std::string& currentStateName() const { return stateName_; }
    bool IsInState(std::string_view stateName) const { return stateName_ == stateName; }
    // Seconds into the current state (not wrapped for looping clips).
    float stateTime() const { return time_; }
    // Whether the current state's clip has ended (never for looping clips).
    bool stateEnded() const { return ended_; }

    // One step of `dt` seconds: transitions, then the clip's pose, then its events.
    void Advance(float dt);
    // Plays the rest of the current state's clip at once: its last pose, then every event
    // still ahead, in order, then on as at the clip's end. Looping clips are left alone.
    void SkipToEnd();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Enter(const AnimatorController::State* state, float atTime = 0);
    void Sample(float t);
    bool FireEvents(float from, float to, bool includeFrom);
    void EndClip();
    GameObject* Target(size_t binding);

    std::shared_ptr<AnimatorController> controller_;
    const AnimatorController::State* state_ = nullptr;
    std::string stateName_;
    std::vector<std::string> triggers_;
    std::string pendingState_;
    float pendingTime_ = 0;
    bool hasPending_ = false;
    float time_ = 0;
    bool justEntered_ = false;
    bool ended_ = false;
    std::vector<Ref<GameObject>> targets_;
    std::vector<bool> resolved_;
};

}  // namespace engine
