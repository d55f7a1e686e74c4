/*
 * Adds a held state to the engine's button: a press sets it, Update raises onHeld while it lasts,
 * and lifting or disabling ends it.
 */
#include "input/controls/ButtonInput.h"

namespace game {

void ButtonInput::OnPointerDown(engine::PointerEventData& eventData) {
    engine::Button::OnPointerDown(eventData);
    held = true;
}

void ButtonInput::OnPointerUp(engine::PointerEventData& eventData) {
    engine::Button::OnPointerUp(eventData);
    EndHold();
}

void ButtonInput::OnDisable() {
    engine::Button::OnDisable();
    EndHold();
}

void ButtonInput::Update() {
    if (held) onHeld.Invoke();
}

void ButtonInput::EndHold() {
    if (!held) return;
    // Cleared before the event, so a listener that disables the button cannot raise onReleased
    // twice.
    held = false;
    onReleased.Invoke();
}

}  // namespace game
