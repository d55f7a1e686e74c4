#pragma once
// An on-screen joystick feeding four child inputs, one per direction: each posts the
// deflection's positive share of its direction times the threshold, every frame while
// held. Lifting feeds (0, 0), so the children post 0 and stay pressed.
#include <array>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UIBehaviour.h"
#include "input/controls/DirectInput.h"
#include "input/controls/JoystickGeometry.h"
#include "input/registry/InputExecutionOrder.h"

namespace game {

class InputJoystickFourDirect final : public engine::ComponentT<InputJoystickFourDirect, engine::UIBehaviour>,
                                      public JoystickGeometry,
                                      public engine::IPointerDownHandler,
                                      public engine::IDragHandler,
                                      public engine::IPointerUpHandler {
public:
    std::string upKey = "Up";
    std::string downKey = "Down";
    std::string leftKey = "Left";
    std::string rightKey = "Right";
    // 0 to 1; the 32-bit float nearest to 1/sqrt(2).
    float threshold = 0.70710677f;
    // Up, down, left, right; made on creation.
    std::array<engine::Ref<DirectInput>, 4> inputs;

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
