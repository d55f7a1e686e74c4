#pragma once
// An on-screen joystick feeding two child inputs, vertical and horizontal: each posts the
// threshold times the deflection along its axis, every frame while held. Lifting feeds
// (0, 0), so the children post 0 and stay pressed.
#include <array>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UIBehaviour.h"
#include "input/controls/AxisInput.h"
#include "input/controls/JoystickGeometry.h"
#include "input/registry/InputExecutionOrder.h"

namespace game {

class InputJoystickTwoAxis final : public engine::ComponentT<InputJoystickTwoAxis, engine::UIBehaviour>,
                                   public JoystickGeometry,
                                   public engine::IPointerDownHandler,
                                   public engine::IDragHandler,
                                   public engine::IPointerUpHandler {
public:
    std::string verticalKey = "Vertical";
    std::string horizontalKey = "Horizontal";
    float threshold = 1;  // 0 to 1
    // Vertical, horizontal; made on creation.
    std::array<engine::Ref<AxisInput>, 2> inputs;

    int ExecutionOrder() const override { return kInputControlExecutionOrder; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    // After the keys or the threshold were edited: the children take them.
    void OnValidate();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Feed(engine::Vector2 value);
    void Release();
};

}  // namespace game
