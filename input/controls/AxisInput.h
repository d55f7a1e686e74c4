#pragma once
// Posts the scaled projection of a fed vector on its axis (fed by a joystick).
#include "input/controls/JoystickChildInput.h"

namespace game {

class AxisInput final : public engine::ComponentT<AxisInput, JoystickChildInput> {
public:
    engine::Vector2 positiveAxis;

    engine::Vector2 PositiveAxis() const { return positiveAxis; }
    // Stored normalised (zero when too short).
    void SetPositiveAxis(engine::Vector2 axis) { positiveAxis = axis.normalized(); }

protected:
    InputValue Read(engine::Vector2 input) const override;
};

}  // namespace game
