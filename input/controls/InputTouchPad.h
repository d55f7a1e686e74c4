#pragma once
// An area that posts, every frame while touched, the finger's movement times the
// sensitivity (zero while the finger rests).
#include "input/controls/PointerPadInput.h"
#include "input/registry/InputExecutionOrder.h"

namespace game {

class InputTouchPad final : public engine::ComponentT<InputTouchPad, PointerPadInput> {
public:
    float sensitivity = 0.1f;  // 0 to 10

    int ExecutionOrder() const override { return kInputControlExecutionOrder; }
    void LateUpdate() override;

protected:
    engine::Vector2 Read(const engine::PointerEventData& eventData) const override {
        return eventData.delta * sensitivity;
    }
};

}  // namespace game
