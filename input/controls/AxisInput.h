#pragma once
// Posts the scaled projection of a fed vector on its axis (fed by a joystick).
#include <string>

#include "engine/math/Vector2.h"
#include "input/registry/InputBase.h"

namespace game {

class AxisInput final : public engine::ComponentT<AxisInput, InputBase> {
public:
    std::string inputKey;
    engine::Vector2 positiveAxis;
    float Threshold = 1;

    const std::string& InputKey() const override { return inputKey; }
    void SetInputKey(std::string k) override { inputKey = std::move(k); }
    engine::Vector2 PositiveAxis() const { return positiveAxis; }
    // Stored normalised (zero when too short).
    void SetPositiveAxis(engine::Vector2 axis) { positiveAxis = axis.normalized(); }

    void UpdateValue(engine::Vector2 input);
    void Release() override;
};

}  // namespace game
