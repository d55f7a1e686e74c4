/*
 * Posts how far a fed vector points along one direction, and 0 when it points sideways or away.
 */
#include "input/controls/DirectInput.h"

namespace game {

void DirectInput::UpdateValue(engine::Vector2 input) {
    if (!gameObject()->activeInHierarchy()) return;
    float p = engine::Vector2::Dot(input, direct);
    // With direction (0, 1) and threshold 0.5, (0.6, 0.8) posts 0.4 and (0.6, -0.8) posts 0.
    if (p > 0)
        PostValue(InputState::Input, p * Threshold);
    else
        PostValue(InputState::Input, 0);
}

void DirectInput::Release() {
    PostValue(InputState::Release, 0);
}

}  // namespace game
