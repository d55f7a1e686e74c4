/*
 * Pointer events only store a reading and LateUpdate posts it, so several drags within one frame
 * give one post with the latest value. Release ends the posting with a zero.
 */
#include "input/controls/PointerPadInput.h"

#include "engine/ui/Image.h"
#include "input/controls/InputTouchPad.h"

namespace game {

void PointerPadInput::Start() {
    // Transparent but still hit by the pointer.
    if (!invisible) return;
    if (auto* image = gameObject()->GetComponent<engine::Image>()) image->color = engine::Color(1, 1, 1, 0);
}

void PointerPadInput::OnPointerDown(engine::PointerEventData& eventData) {
    processing = true;
    input = Read(eventData);
}

void PointerPadInput::OnDrag(engine::PointerEventData& eventData) {
    input = Read(eventData);
}

void PointerPadInput::OnPointerUp(engine::PointerEventData&) {
    Release();
}

void PointerPadInput::LateUpdate() {
    if (processing) PostValue(InputState::Input, input);
}

void PointerPadInput::Release() {
    // Keeps a repeated release from posting twice.
    if (!processing) return;
    processing = false;
    input = engine::Vector2::zero();
    PostValue(InputState::Release, input);
}

void InputTouchPad::LateUpdate() {
    // Must post before the reset, or each movement would go out as zero.
    PointerPadInput::LateUpdate();
    // A resting finger moves nothing.
    input = engine::Vector2::zero();
}

}  // namespace game
