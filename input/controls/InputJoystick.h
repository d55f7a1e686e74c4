#pragma once
// An on-screen joystick that is itself a registered input: while a finger holds it, it
// posts its 2D deflection under its key every frame; lifting posts (0, 0) as Release.
#include <string>

#include "engine/ui/PointerHandlers.h"
#include "input/controls/JoystickGeometry.h"
#include "input/registry/InputBase.h"
#include "input/registry/InputExecutionOrder.h"

namespace game {

class InputJoystick final : public engine::ComponentT<InputJoystick, InputBase>,
                            public JoystickGeometry,
                            public engine::IPointerDownHandler,
                            public engine::IDragHandler,
                            public engine::IPointerUpHandler {
public:
    std::string key = "Move";

    int ExecutionOrder() const override { return kInputControlExecutionOrder; }
    const std::string& InputKey() const override { return key; }
    void SetInputKey(std::string k) override { key = std::move(k); }
    void Release() override;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    void Start() override;
    void LateUpdate() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace game
