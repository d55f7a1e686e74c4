#pragma once
// An area that posts, every frame while touched, what it reads from the pointer (a kind
// reads its own value from each press and drag), and its neutral value when the pointer
// is lifted.
#include <string>

#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandlers.h"
#include "input/registry/InputBase.h"

namespace game {

class PointerPadInput : public InputBase,
                        public engine::IDragHandler,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
public:
    std::string key = "Rotate";
    bool invisible = true;
    engine::Vector2 input;
    bool processing = false;

    const std::string& InputKey() const override { return key; }
    void SetInputKey(std::string k) override { key = std::move(k); }
    void Release() override;

    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    void Start() override;
    void LateUpdate() override;

protected:
    virtual engine::Vector2 Read(const engine::PointerEventData& eventData) const = 0;
};

}  // namespace game
