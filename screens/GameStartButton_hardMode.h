#pragma once
// The start piece of the hard-mode title screen. A hit on it hides the title overlay, gives
// the hard-mode title screen "intro", stops the music and disables itself; no sound, no
// camera move and no advertisement.
#include "engine/core/Behaviour.h"

namespace game {

class GameStartButton_hardMode : public engine::BehaviourT<GameStartButton_hardMode> {
public:
    void Update() override;
    void StartIntro();
};

}  // namespace game
