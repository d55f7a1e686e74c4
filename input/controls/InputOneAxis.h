#pragma once
// Posts, every frame while shown, the sum of the directions of its held buttons.
#include "input/controls/ButtonAxisInput.h"

namespace game {

class InputOneAxis final : public ButtonAxisInput<InputOneAxis, float> {
public:
    static float Posted(float sum) { return sum; }
};

}  // namespace game
