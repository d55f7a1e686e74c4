#pragma once
#include "engine/app/GamepadEvent.h"

namespace engine {

// Receives game controller events from the window (the game's input layer implements it).
class GamepadInput {
public:
    virtual ~GamepadInput() = default;
    virtual void OnGamepadEvent(const GamepadEvent& e) = 0;
};

}  // namespace engine
