#pragma once
// A clickable button that reports being held: onHeld every frame while pressed, then
// onReleased. The one- and two-axis controls are built from it.
#include "engine/core/Event.h"
#include "engine/ui/Button.h"

namespace game {

class ButtonInput final : public engine::ComponentT<ButtonInput, engine::Button> {
public:
    ButtonInput() = default;
    // Listeners stay with the original: they were bound to its surroundings.
    ButtonInput(const ButtonInput& other) : ComponentT(other) {}

    engine::Event<> onHeld;
    engine::Event<> onReleased;
    bool held = false;

    engine::Event<>& OnHeld() { return onHeld; }
    engine::Event<>& OnReleased() { return onReleased; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnDisable() override;
    void Update() override;

private:
    void EndHold();
};

}  // namespace game
