#pragma once
// Posts the scaled positive projection of a fed vector on its direction (fed by a
// joystick); a push the other way posts the integer 0, still as Input.
#include "input/controls/JoystickChildInput.h"

namespace game {

class DirectInput final : public engine::ComponentT<DirectInput, JoystickChildInput> {
public:
    engine::Vector2 direct;

    engine::Vector2 Direct() const { return direct; }
    // Stored normalised (zero when too short).
    void SetDirect(engine::Vector2 d) { direct = d.normalized(); }

protected:
    InputValue Read(engine::Vector2 input) const override;
};

}  // namespace game
