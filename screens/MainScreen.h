#pragma once
// The title screens of both modes: the watermelon (or the pumpkin) and the start piece in the
// world above the play field. Their operations are called by the events of the intro's
// animation clips; the last one sets up the play field for the first game.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameplay/PlayScreens.h"

namespace engine {
class AudioSource;
}

namespace game {

class GameManager;

// What the two title screens share; each mode's screen is its own type, so that a lookup by
// type finds only that mode's screen.
class MainScreenBase : public engine::Behaviour, public IModeTitleScreen {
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

protected:
    explicit MainScreenBase(bool normalMode) : normalMode_(normalMode) {}

private:
    void PlayEffectSoundNamed(const std::string& clipName);
    bool normalMode_;
};

// The normal-mode title screen.
class MainScreen : public engine::ComponentT<MainScreen, MainScreenBase> {
public:
    MainScreen() : ComponentT(true) {}
};

}  // namespace game
