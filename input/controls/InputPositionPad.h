#pragma once
// An area that posts, every frame while touched, the pointer's screen position; the last
// position is posted until the pointer is lifted.
#include "input/controls/PointerPadInput.h"

namespace game {

class InputPositionPad final : public engine::ComponentT<InputPositionPad, PointerPadInput> {
protected:
    engine::Vector2 Read(const engine::PointerEventData& eventData) const override {
        return eventData.position;
    }
};

}  // namespace game
