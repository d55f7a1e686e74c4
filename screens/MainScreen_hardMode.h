#pragma once
// The hard-mode title screen: GameSet_firstStart sets up the play field for the first game.
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace game {

class GameManager;

class MainScreen_hardMode : public engine::BehaviourT<MainScreen_hardMode> {
public:
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::AudioSource> m_audioSource;
    engine::AudioClipPtr whoopSound;
    engine::AudioClipPtr smashSound;

    void GameSet_firstStart();
    const engine::MethodTable* Methods() const override;
};

}  // namespace game
