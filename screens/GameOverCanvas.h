#pragma once
// The game-over screen of a mode. For now it only opens; the emotion texts, face, icons
// and counter come with the game-over screen work.
#include "engine/core/Behaviour.h"

namespace game {

class GameOverCanvas : public engine::BehaviourT<GameOverCanvas> {
public:
    void ActiveGameOverScreen();
};

}  // namespace game
