#include "input/controls/InputJoystickFourDirect.h"

namespace game {

void InputJoystickFourDirect::Configure(DirectInput& child, size_t index) {
    // Up, down, left, right.
    static const engine::Vector2 kDirections[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    child.SetDirect(kDirections[index]);
}

}  // namespace game
