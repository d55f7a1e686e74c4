/*
 * Turns a fed vector into a signed value: on axis (1, 0) with threshold 0.5, (-0.8, 0.3) posts
 * -0.4.
 */
#include "input/controls/AxisInput.h"

namespace game {

void AxisInput::UpdateValue(engine::Vector2 input) {
    if (!gameObject()->activeInHierarchy()) return;
    PostValue(InputState::Input, Threshold * engine::Vector2::Dot(input, positiveAxis));
}

void AxisInput::Release() {
    PostValue(InputState::Release, 0);
}

}  // namespace game
