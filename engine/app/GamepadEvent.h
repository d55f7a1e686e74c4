#pragma once
#include <string>

namespace engine {

enum class GamepadEventType { Connected, Disconnected, ButtonDown, ButtonUp, Axis };

// A game controller event. `name` is SDL's name of the button or axis ("a", "b",
// "dpleft", "start", "leftx", "righty", "lefttrigger"); axis values are in [-1, 1]
// (triggers [0, 1]), button values 1 down and 0 up.
struct GamepadEvent {
    GamepadEventType type = GamepadEventType::ButtonDown;
    int deviceId = 0;
    std::string name;
    float value = 0;
};

}  // namespace engine
