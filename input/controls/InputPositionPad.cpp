/*
 * Pointer down and drag store the position, and LateUpdate posts it while processing is set, so a
 * resting finger keeps posting. Lifting goes through Release, which ends the touch and posts (0,
 * 0) once.
 */
#include "input/controls/InputPositionPad.h"

#include "engine/ui/Image.h"

namespace game {

void InputPositionPad::Start() {
    // Transparent but still hit by the pointer.
    if (!invisible) return;
    if (auto* image = gameObject()->GetComponent<engine::Image>()) image->color = engine::Color(1, 1, 1, 0);
}

void InputPositionPad::OnPointerDown(engine::PointerEventData& eventData) {
    processing = true;
    input = eventData.position;
}

void InputPositionPad::OnDrag(engine::PointerEventData& eventData) {
    input = eventData.position;
}

void InputPositionPad::OnPointerUp(engine::PointerEventData&) {
    Release();
}

void InputPositionPad::LateUpdate() {
    if (processing) PostValue(InputState::Input, input);
}

void InputPositionPad::Release() {
    // Without a touch in progress, or on a second call, nothing is posted.
    if (!processing) return;
    processing = false;
    input = engine::Vector2::zero();
    PostValue(InputState::Release, input);
}

}  // namespace game
