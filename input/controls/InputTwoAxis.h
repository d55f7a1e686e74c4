#pragma once
// Posts, every frame while shown, the normalised sum of the directions of its held buttons.
#include "engine/math/Vector2.h"
#include "input/controls/ButtonAxisInput.h"

namespace game {

class InputTwoAxis final : public ButtonAxisInput<InputTwoAxis, engine::Vector2> {
public:
    static engine::Vector2 Posted(const engine::Vector2& sum) { return sum.normalized(); }
};

}  // namespace game
