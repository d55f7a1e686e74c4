#pragma once
#include "engine/math/Vector2.h"

namespace engine {

// A raw pointer happening as the window shell or the headless driver reports it. Positions
// are screen pixels with the origin at the bottom-left and y up.
struct PointerEvent {
    enum class Kind { Down, Move, Up };
    enum class Button { Left = 0, Right = 1, Middle = 2 };

    Kind kind = Kind::Move;
    // Mouse pointers use kMouseId; each touch keeps its own id from down to up.
    int pointerId = kMouseId;
    Vector2 position;
    Button button = Button::Left;

    static constexpr int kMouseId = -1;
    // A touch pointer ends with its up; the mouse stays and keeps hovering.
    bool isTouch() const { return pointerId >= 0; }
};

}  // namespace engine
