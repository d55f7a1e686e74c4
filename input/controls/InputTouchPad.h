/*
 * Works as a small state machine over one touch. Pointer down opens it, drags refresh the pending
 * movement, LateUpdate hands that movement on once per frame, and Release closes it, whether
 * called by pointer up or from outside.
 */
#pragma once
// An area that posts, every frame while touched, the finger's movement times the
// sensitivity (zero while the finger rests).
#include <string>

#include "engine/math/Vector2.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "input/registry/InputBase.h"
#include "input/registry/InputExecutionOrder.h"

namespace game {

class InputTouchPad final : public engine::ComponentT<InputTouchPad, InputBase>,
                            public engine::IDragHandler,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler {
public:
    std::string key = "Rotate";
    // A delta of (20, -5) at 0.1 posts (2, -0.5). The range is not enforced here.
    float sensitivity = 0.1f;  // 0 to 10
    bool invisible = true;
    // The movement waiting to be posted, already multiplied by the sensitivity.
    engine::Vector2 input;
    // True from pointer down until Release; LateUpdate and Release do nothing while it is false.
    bool processing = false;

    int ExecutionOrder() const override { return kInputControlExecutionOrder; }
    const std::string& InputKey() const override { return key; }
    void SetInputKey(std::string k) override { key = std::move(k); }
    void Release() override;

    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    void Start() override;
    void LateUpdate() override;
};

}  // namespace game
