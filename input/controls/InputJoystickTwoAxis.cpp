/*
 * Points child 0 along (0, 1) and child 1 along (1, 0), matching the order of Keys().
 */
#include "input/controls/InputJoystickTwoAxis.h"

namespace game {

void InputJoystickTwoAxis::Configure(AxisInput& child, size_t index) {
    static const engine::Vector2 kAxes[2] = {{0, 1}, {1, 0}};
    child.SetPositiveAxis(kAxes[index]);
}

}  // namespace game
