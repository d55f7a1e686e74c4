#pragma once
// An on-screen joystick feeding four child inputs, one per direction: each posts the
// deflection's positive share of its direction times the threshold, every frame while
// held. Lifting feeds (0, 0), so the children post 0 and stay pressed.
#include <array>
#include <string>

#include "input/controls/ChildFeedingJoystick.h"
#include "input/controls/DirectInput.h"

namespace game {

class InputJoystickFourDirect final : public ChildFeedingJoystick<InputJoystickFourDirect, DirectInput, 4> {
public:
    std::string upKey = "Up";
    std::string downKey = "Down";
    std::string leftKey = "Left";
    std::string rightKey = "Right";

    // The threshold starts at the 32-bit float nearest to 1/sqrt(2).
    InputJoystickFourDirect() : ChildFeedingJoystick(0.70710677f) {}

    std::array<const std::string*, 4> Keys() const { return {&upKey, &downKey, &leftKey, &rightKey}; }
    static void Configure(DirectInput& child, size_t index) {
        // Up, down, left, right.
        static constexpr engine::Vector2 kDirections[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
        child.SetDirect(kDirections[index]);
    }
};

}  // namespace game
