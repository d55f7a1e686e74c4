/*
 * Drives an action's phases from a polled input source and tells subscribers about each step.
 * Value and button reads go straight to the source by action name, whatever the phase. Evaluate
 * turns the source's per-frame flags into phase changes, and ChangePhase records the times and
 * then invokes the action's own event followed by its map's. Callbacks can change the action while
 * this runs, so the phase is tested again before each step.
 */
#include "engine/inputactions/InputAction.h"

#include "engine/inputactions/InputActionMap.h"
#include "engine/inputactions/InputActionSystem.h"

namespace engine {

const char* ToString(InputActionPhase phase) {
    switch (phase) {
        case InputActionPhase::Disabled:
            return "Disabled";
        case InputActionPhase::Waiting:
            return "Waiting";
        case InputActionPhase::Started:
            return "Started";
        case InputActionPhase::Performed:
            return "Performed";
        case InputActionPhase::Canceled:
            return "Canceled";
    }
    return "";
}

InputAction::InputAction(std::string name, InputActionType type, std::string id,
                         std::string expectedControlType)
    : name_(std::move(name)),
      type_(type),
      id_(std::move(id)),
      expectedControlType_(std::move(expectedControlType)) {}

InputAction::~InputAction() {
    InputActionSystem::Unregister(this);
}

void InputAction::Enable() {
    // Enabling an action that is already running leaves its phase alone, so a press in progress is
    // not restarted.
    if (phase_ == InputActionPhase::Disabled) phase_ = InputActionPhase::Waiting;
}

void InputAction::Disable() {
    // Set directly and not through ChangePhase, so disabling in mid-press raises no canceled
    // callback.
    phase_ = InputActionPhase::Disabled;
}

namespace {
// An unnamed action has nothing to look up, so it reads as zero and not pressed, just as when no
// source is set.
InputActionSource* SourceFor(const std::string& name) {
    return name.empty() ? nullptr : InputActionSystem::Source();
}
}  // namespace

template <>
float InputAction::ReadValue<float>() const {
    auto* s = SourceFor(name_);
    return s ? s->ReadFloat(name_) : 0.0f;
}

template <>
Vector2 InputAction::ReadValue<Vector2>() const {
    auto* s = SourceFor(name_);
    return s ? s->ReadVector2(name_) : Vector2::zero();
}

bool InputAction::IsPressed() const {
    auto* s = SourceFor(name_);
    return s && s->IsPressed(name_);
}

bool InputAction::WasPressedThisFrame() const {
    auto* s = SourceFor(name_);
    return s && s->WasPressedThisFrame(name_);
}

bool InputAction::WasReleasedThisFrame() const {
    auto* s = SourceFor(name_);
    return s && s->WasReleasedThisFrame(name_);
}

bool InputAction::WasPerformedThisFrame() const {
    auto* s = SourceFor(name_);
    return s && s->WasPerformedThisFrame(name_);
}

void InputAction::Evaluate() {
    // The phase does not advance while nobody listens; the direct reads do not depend on it.
    if (phase_ == InputActionPhase::Disabled || !HasCallbacks()) return;
    InputActionSource* s = SourceFor(name_);
    if (!s) return;
    // The order of the three checks lets a press, perform and release reported together run
    // through in one call: Waiting, Started, Performed, Canceled and back to Waiting, with three
    // callbacks.
    if (s->WasPressedThisFrame(name_) && phase_ == InputActionPhase::Waiting)
        ChangePhase(InputActionPhase::Started);
    if (s->WasPerformedThisFrame(name_)) {
        // A value performs again on every fresh input; a button only after a release.
        if (type_ != InputActionType::Button && phase_ == InputActionPhase::Performed)
            phase_ = InputActionPhase::Started;
        // Waiting is accepted too, so a perform without a press skips Started. If the started
        // callback disabled the action, neither phase matches and nothing is performed.
        if (phase_ == InputActionPhase::Waiting || phase_ == InputActionPhase::Started)
            ChangePhase(InputActionPhase::Performed);
    }
    if (s->WasReleasedThisFrame(name_) &&
        (phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed)) {
        ChangePhase(InputActionPhase::Canceled);
        // A callback may have disabled the action meanwhile.
        if (phase_ == InputActionPhase::Canceled) phase_ = InputActionPhase::Waiting;
    }
}

void InputAction::ChangePhase(InputActionPhase phase) {
    // The phase and times are set before any callback runs, so listeners see the new state.
    // Without a source the old times remain.
    phase_ = phase;
    if (InputActionSource* s = InputActionSystem::Source()) {
        time_ = s->CurrentTime();
        // Written at the start alone, so later callbacks can measure a hold: started at 2.0 and
        // performed at 2.5, the context gives time 2.5 and startTime 2.0.
        if (phase == InputActionPhase::Started) startTime_ = time_;
        if (phase == InputActionPhase::Performed) lastPerformedFrame_ = s->FrameCount();
        if (phase == InputActionPhase::Canceled) lastCanceledFrame_ = s->FrameCount();
    }
    // The context reads from the action itself, so one kept after the callback reports the
    // action's later state.
    CallbackContext context(*this);
    switch (phase) {
        case InputActionPhase::Started:
            started.Invoke(context);
            break;
        case InputActionPhase::Performed:
            performed.Invoke(context);
            break;
        case InputActionPhase::Canceled:
            canceled.Invoke(context);
            break;
        default:
            break;
    }
    // Tested after the action's own callbacks: if one of them detached the action, the map is not
    // told.
    if (map_) map_->actionTriggered.Invoke(context);
}

void InputAction::Detach() {
    // Ends the action's link to its map and listeners silently: the phase is assigned directly, so
    // no canceled callback is raised before the lists are cleared.
    phase_ = InputActionPhase::Disabled;
    map_ = nullptr;
    started.Clear();
    performed.Clear();
    canceled.Clear();
    InputActionSystem::Unregister(this);
}

// ---------------------------------------------------------------- context

InputActionPhase InputActionCallbackContext::phase() const {
    return action_->phase();
}
double InputActionCallbackContext::time() const {
    return action_->time();
}
double InputActionCallbackContext::startTime() const {
    return action_->startTime();
}

template <>
float InputActionCallbackContext::ReadValue<float>() const {
    return action_->ReadValue<float>();
}

template <>
Vector2 InputActionCallbackContext::ReadValue<Vector2>() const {
    return action_->ReadValue<Vector2>();
}

}  // namespace engine
