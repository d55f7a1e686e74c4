#pragma once
#include "engine/math/Vector2.h"

namespace engine {

enum class PointerPhase { Down, Up, Move, Cancel };

// A mouse or touch pointer as the window reports it (named apart from the UI toolkit's own
// event type, which the UI bridge converts to). Screen positions are pixels with the
// origin at the bottom-left and y up.
struct PlatformPointerEvent {
    // The mouse is -1; touches get 0, 1, 2... in the order fingers went down (a lifted
    // finger's id is reused by the next new finger).
    int pointerId = -1;
    PointerPhase phase = PointerPhase::Move;
    Vector2 position;
    // 0 left (and every touch), 1 right, 2 middle; -1 for a mouse move without a press.
    int button = 0;
    bool isTouch = false;
};

}  // namespace engine
