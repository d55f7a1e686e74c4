#pragma once
// An on-screen joystick feeding two child inputs, vertical and horizontal: each posts the
// threshold times the deflection along its axis, every frame while held. Lifting feeds
// (0, 0), so the children post 0 and stay pressed.
#include <array>
#include <string>

#include "input/controls/AxisInput.h"
#include "input/controls/ChildFeedingJoystick.h"

namespace game {

class InputJoystickTwoAxis final : public ChildFeedingJoystick<InputJoystickTwoAxis, AxisInput, 2> {
public:
    std::string verticalKey = "Vertical";
    std::string horizontalKey = "Horizontal";

    InputJoystickTwoAxis() : ChildFeedingJoystick(1.0f) {}

    std::array<const std::string*, 2> Keys() const { return {&verticalKey, &horizontalKey}; }
    static void Configure(AxisInput& child, size_t index) {
        static constexpr engine::Vector2 kAxes[2] = {{0, 1}, {1, 0}};
        child.SetPositiveAxis(kAxes[index]);
    }
};

}  // namespace game
