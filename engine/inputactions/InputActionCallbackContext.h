#pragma once
#include "engine/inputactions/InputActionPhase.h"
#include "engine/math/Vector2.h"

namespace engine {

class InputAction;

// What a callback is told: the action whose phase changed. Reads go to the action, so
// they see the state at the moment of the read.
class InputActionCallbackContext {
public:
    explicit InputActionCallbackContext(InputAction& action) : action_(&action) {}

    InputAction& action() const { return *action_; }
    InputActionPhase phase() const;
    bool started() const { return phase() == InputActionPhase::Started; }
    bool performed() const { return phase() == InputActionPhase::Performed; }
    bool canceled() const { return phase() == InputActionPhase::Canceled; }
    // The clock time stamped at the phase change.
    double time() const;
    double startTime() const;

    // T is float or Vector2.
    template <class T>
    T ReadValue() const;

private:
    InputAction* action_;
};

template <>
float InputActionCallbackContext::ReadValue<float>() const;
template <>
Vector2 InputActionCallbackContext::ReadValue<Vector2>() const;

}  // namespace engine
