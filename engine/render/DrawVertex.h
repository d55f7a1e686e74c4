#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

// One vertex of a draw command: screen position in pixels (origin bottom-left, y up),
// texture coordinates ((0,0) the top-left of the texture, (1,1) its bottom-right) and
// a colour that multiplies the texture.
struct DrawVertex {
    Vector2 position;
    Vector2 uv;
    Color color = Color::white();
};

}  // namespace engine
