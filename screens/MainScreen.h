#pragma once
// The normal-mode title screen: GameSet_firstStart sets up the play field for the first game.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace game {

class GameManager;

class MainScreen : public engine::BehaviourT<MainScreen> {
public:
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::AudioSource> m_audioSource;

    void GameSet_firstStart();
    const engine::MethodTable* Methods() const override;
};

}  // namespace game
