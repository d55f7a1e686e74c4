/*
 * Turns a joystick's fed deflection into posted values: UpdateValue asks the kind's Read for a dot
 * product with its own direction, scaled by Threshold.
 */
#include "input/controls/JoystickChildInput.h"

#include "input/controls/AxisInput.h"
#include "input/controls/DirectInput.h"

namespace game {

void JoystickChildInput::UpdateValue(engine::Vector2 input) {
    if (!gameObject()->activeInHierarchy()) return;
    PostValue(InputState::Input, Read(input));
}

void JoystickChildInput::Release() {
    PostValue(InputState::Release, 0);
}

InputValue AxisInput::Read(engine::Vector2 input) const {
    return Threshold * engine::Vector2::Dot(input, positiveAxis);
}

InputValue DirectInput::Read(engine::Vector2 input) const {
    float p = engine::Vector2::Dot(input, direct);
    // With Threshold 0.5 and direct (0, 1), input (0.6, 0.8) gives about 0.4.
    if (p > 0) return p * Threshold;
    return 0;
}

}  // namespace game
