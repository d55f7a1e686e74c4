/*
 * Posts the stick's deflection from LateUpdate while it is held, and a single zero when the hold
 * ends. Pointer events only move the stick and set or clear the processing flag that LateUpdate
 * checks.
 */
#include "input/controls/InputJoystick.h"

namespace game {

void InputJoystick::Start() {
    SetUpGeometry(gameObject());
}

void InputJoystick::OnPointerDown(engine::PointerEventData& eventData) {
    DragTo(eventData);
    processing = true;
}

void InputJoystick::OnDrag(engine::PointerEventData& eventData) {
    DragTo(eventData);
}

void InputJoystick::OnPointerUp(engine::PointerEventData&) {
    Release();
    CentreHandle();
}

void InputJoystick::LateUpdate() {
    // A finger held still keeps posting the same deflection.
    if (processing) PostValue(InputState::Input, input);
}

void InputJoystick::Release() {
    // Without a hold there is nothing to end, so repeated calls post one Release at most.
    if (!processing) return;
    processing = false;
    input = engine::Vector2::zero();
    PostValue(InputState::Release, input);
}

void InputJoystick::RemapReferences(const engine::CloneMap& map) {
    // This override replaces the base version, so it has to call it for the base's own references.
    InputBase::RemapReferences(map);
    RemapGeometry(map);
}

}  // namespace game
