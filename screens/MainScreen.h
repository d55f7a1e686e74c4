#pragma once
// The normal-mode title screen: the watermelon and the start piece in the world above the
// play field. Its operations are called by the events of the intro's animation clips; the
// last one sets up the play field for the first game.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "gameplay/PlayScreens.h"

namespace engine {
class AudioSource;
}

namespace game {

class GameManager;

class MainScreen : public engine::BehaviourT<MainScreen>, public IModeTitleScreen {
public:
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::AudioSource> m_audioSource;
    // The clips an animation event may name (an event's argument is a clip's name).
    std::vector<engine::AudioClipPtr> eventSounds;

    void Start() override;
    void OnEnable() override;

    void PlayEffectSound(const engine::AudioClipPtr& clip);
    void PlayScreamSound();
    void GameSceneActivate();
    void CameraPos();
    void GameSet_firstStart() override;

    const engine::MethodTable* Methods() const override;

private:
    void PlayEffectSoundNamed(const std::string& clipName);
};

}  // namespace game
