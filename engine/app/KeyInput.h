#pragma once
#include "engine/app/KeyEvent.h"

namespace engine {

// Receives keyboard events from the window (the game's input layer implements it).
class KeyInput {
public:
    virtual ~KeyInput() = default;
    virtual void OnKeyEvent(const KeyEvent& e) = 0;
};

}  // namespace engine
