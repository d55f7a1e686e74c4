#pragma once
// A child input of an on-screen joystick (see ChildFeedingJoystick): it posts what it reads
// from each fed deflection while its object is shown, and the integer 0 on release. A kind
// reads the deflection along its own direction.
#include <string>

#include "engine/math/Vector2.h"
#include "input/registry/InputBase.h"
#include "input/registry/InputValue.h"

namespace game {

class JoystickChildInput : public InputBase {
public:
    std::string inputKey;
    float Threshold = 1;

    const std::string& InputKey() const override { return inputKey; }
    void SetInputKey(std::string k) override { inputKey = std::move(k); }

    void UpdateValue(engine::Vector2 input);
    void Release() override;

protected:
    virtual InputValue Read(engine::Vector2 input) const = 0;
};

}  // namespace game
