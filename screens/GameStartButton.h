#pragma once
// The start piece of the normal-mode title screen. Starting by pointer and the hit by the
// intro come with the title screen work; the controller re-enables it on every return.
#include "engine/core/Behaviour.h"

namespace game {

class GameStartButton : public engine::BehaviourT<GameStartButton> {};

}  // namespace game
