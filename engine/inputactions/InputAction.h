#pragma once
// One named action of a map. It reads its input from the installed source under its own
// name and moves through its phases once per frame (InputActionSystem::Update), running
// the started, performed and canceled callbacks of each change.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/inputactions/InputActionCallbackContext.h"
#include "engine/inputactions/InputActionCallbackList.h"
#include "engine/inputactions/InputActionPhase.h"
#include "engine/math/Vector2.h"

namespace engine {

// How an action turns its input into phases: a button performs once per press, a value
// performs on every frame its input is freshly active, a pass-through like a value.
enum class InputActionType : int32_t { Value = 0, Button = 1, PassThrough = 2 };

class InputActionMap;

class InputAction {
public:
    using CallbackContext = InputActionCallbackContext;

    InputAction(std::string name, InputActionType type, std::string id, std::string expectedControlType);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionType type() const { return type_; }
    const std::string& expectedControlType() const { return expectedControlType_; }
    // The map it belongs to; null once its asset is gone.
    InputActionMap* actionMap() const { return map_; }

    InputActionCallbackList started;
    InputActionCallbackList performed;
    InputActionCallbackList canceled;

    bool enabled() const { return phase_ != InputActionPhase::Disabled; }
    void Enable();
    void Disable();
    InputActionPhase phase() const { return phase_; }

    // Stamps of the last phase change, of the last start, and the frames of the last
    // performance and cancellation (-1 before the first).
    double time() const { return time_; }
    double startTime() const { return startTime_; }
    int lastPerformedFrame() const { return lastPerformedFrame_; }
    int lastCanceledFrame() const { return lastCanceledFrame_; }

    // Reads through the installed source; an action without a name or a source reads as
    // nothing. T is float or Vector2.
    template <class T>
    T ReadValue() const;
    bool IsPressed() const;
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    bool WasPerformedThisFrame() const;

    bool HasCallbacks() const { return !started.Empty() || !performed.Empty() || !canceled.Empty(); }

    // One evaluation step against the source (InputActionSystem::Update calls it).
    void Evaluate();

private:
    friend class InputActionMap;
    void ChangePhase(InputActionPhase phase);
    void Detach();

    std::string name_;
    InputActionType type_;
    std::string id_;
    std::string expectedControlType_;
    InputActionMap* map_ = nullptr;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    double time_ = 0;
    double startTime_ = 0;
    int lastPerformedFrame_ = -1;
    int lastCanceledFrame_ = -1;
};

template <>
float InputAction::ReadValue<float>() const;
template <>
Vector2 InputAction::ReadValue<Vector2>() const;

}  // namespace engine
