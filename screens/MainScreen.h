#pragma once
// The normal-mode title screen. For now it sets up the play field for the first game; the
// intro events, the gold look and the skip preference come with the title screen work.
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
