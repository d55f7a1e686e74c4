#pragma once
// Posts the scaled positive projection of a fed vector on its direction (fed by a
// joystick); a push the other way posts the integer 0, still as Input.
#include <string>

#include "engine/math/Vector2.h"
#include "input/registry/InputBase.h"

namespace game {

class DirectInput final : public engine::ComponentT<DirectInput, InputBase> {
public:
    std::string inputKey;
    engine::Vector2 direct;
    float Threshold = 1;

    const std::string& InputKey() const override { return inputKey; }
    void SetInputKey(std::string k) override { inputKey = std::move(k); }
    engine::Vector2 Direct() const { return direct; }
    // Stored normalised (zero when too short).
    void SetDirect(engine::Vector2 d) { direct = d.normalized(); }

    void UpdateValue(engine::Vector2 input);
    void Release() override;
};

}  // namespace game
