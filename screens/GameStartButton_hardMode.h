#pragma once
// The start piece of the hard-mode title screen: only the shared steps, on the hard-mode
// title screen; no sound, no camera move and no advertisement.
#include "screens/GameStartButton.h"

namespace game {

class GameStartButton_hardMode : public engine::ComponentT<GameStartButton_hardMode, GameStartButtonBase> {
public:
    void StartIntro() override;
};

}  // namespace game
