#pragma once
// The start piece of the normal-mode title screen, a marker without behaviour of its own:
// the controller finds it and re-enables it on every return to the title.
#include "engine/core/Behaviour.h"

namespace game {

class GameStartButton : public engine::BehaviourT<GameStartButton> {};

}  // namespace game
