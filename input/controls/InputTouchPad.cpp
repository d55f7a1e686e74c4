/*
 * Down and drag store the scaled delta in input; LateUpdate posts it and sets it back to zero.
 * That reset is what makes a resting finger post (0, 0) instead of repeating its last movement.
 */
#include "input/controls/InputTouchPad.h"

#include "engine/ui/Image.h"

namespace game {

void InputTouchPad::Start() {
    // Transparent but still hit by the pointer.
    if (!invisible) return;
    if (auto* image = gameObject()->GetComponent<engine::Image>()) image->color = engine::Color(1, 1, 1, 0);
}

void InputTouchPad::OnPointerDown(engine::PointerEventData& eventData) {
    processing = true;
    input = eventData.delta * sensitivity;
}

void InputTouchPad::OnDrag(engine::PointerEventData& eventData) {
    // Replaces a delta that has not been posted yet; it does not add to it.
    input = eventData.delta * sensitivity;
}

void InputTouchPad::OnPointerUp(engine::PointerEventData&) {
    Release();
}

void InputTouchPad::LateUpdate() {
    if (!processing) return;
    PostValue(InputState::Input, input);
    input = engine::Vector2::zero();
}

void InputTouchPad::Release() {
    // Keeps the release to one post per touch, however often this is called.
    if (!processing) return;
    processing = false;
    input = engine::Vector2::zero();
    PostValue(InputState::Release, input);
}

}  // namespace game
