#pragma once
// A wheel dragged with a finger: each drag posts the delta times the sensitivity along its
// axis, and scrolls its picture through the material property "_ScrollValue".
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "input/controls/AxisOptions.h"
#include "input/registry/IDisplayable.h"
#include "input/registry/InputBase.h"
#include "input/registry/InputExecutionOrder.h"

namespace game {

class InputScrollWheel final : public engine::ComponentT<InputScrollWheel, InputBase>,
                               public IDisplayable,
                               public engine::IDragHandler,
                               public engine::IPointerDownHandler,
                               public engine::IPointerUpHandler {
public:
    std::string key = "ScrollWheel";
    AxisOptions axis = AxisOptions::Vertical;
    engine::Vector2 sensitivity{0.2f, 0.2f};
    bool autoHide = false;
    // The graphic it draws on; found on its own object on first use.
    engine::Ref<engine::Graphic> target;
    // Scroll offset of the picture, each component in [0, 1].
    engine::Vector2 currentValue;

    static int ScrollValueId();
    // At most 0.4 of a period per step; small steps move about x / 125.
    static float Shrink(float x);

    int ExecutionOrder() const override { return kInputControlExecutionOrder; }
    const std::string& InputKey() const override { return key; }
    void SetInputKey(std::string k) override { key = std::move(k); }
    void Release() override;

    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData&) override {}
    void OnPointerUp(engine::PointerEventData&) override {}
    bool DisplayWhenRequest() const override { return autoHide; }
    bool Display() const override;
    void SetDisplay(bool show) override;

    void OnEnable() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Graphic* Target();
    void Scroll(engine::Vector2 step);
    bool materialMade_ = false;
};

}  // namespace game
