#include "input/controls/InputButton.h"

namespace game {

void InputButton::Press() {
    if (value) return;
    value = true;
    updateValue = true;
}

void InputButton::OnPointerDown(engine::PointerEventData& eventData) {
    // The finger that pressed first keeps the button until it lifts.
    if (ptrId == InvalidPtrId) ptrId = eventData.pointerId;
    Press();
}

void InputButton::OnPointerUp(engine::PointerEventData& eventData) {
    // A second finger lifting leaves the press of the first in place.
    if (eventData.pointerId == ptrId) Release();
}

void InputButton::Update() {
    if (ptrId != InvalidPtrId) Press();
    PostPending(InputState::Input);
}

void InputButton::Release() {
    ptrId = InvalidPtrId;
    if (value) {
        value = false;
        updateValue = true;
    }
    PostPending(InputState::Release);
}

void InputButton::PostPending(InputState state) {
    if (!updateValue) return;
    updateValue = false;
    if (interactable) PostValue(state, value);
}

void InputButton::OnPointerClick(engine::PointerEventData& eventData) {
    if (eventData.button == engine::PointerEventData::InputButton::Left) Press();
}

void InputButton::OnSubmit(engine::PointerEventData&) {
    Press();
}

bool InputButton::Display() const {
    return gameObject()->activeInHierarchy();
}
void InputButton::SetDisplay(bool show) {
    gameObject()->SetActive(show);
}

}  // namespace game
