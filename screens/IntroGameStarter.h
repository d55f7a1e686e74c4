#pragma once
// Starts the first game once the intro has set up the play field. The intro's last event,
// the first start, hides the title screen and with it the animator playing the intro, so
// the event before it asks for the game to start at the end of that frame instead.
#include "engine/core/Behaviour.h"

namespace game {

class IntroGameStarter : public engine::BehaviourT<IntroGameStarter> {
public:
    // GameManager.Init, later in this frame.
    void StartFirstGame();
    const engine::MethodTable* Methods() const override;
};

}  // namespace game
