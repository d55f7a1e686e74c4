/*
 * Connects the title animation's events to sound, the play field and the first game. Methods gives
 * the clips names to call, and the handlers pass the work to SoundManager, GameManager or helpers
 * that the hard-mode screen uses too. Start stores the manager and the audio source that later
 * calls rely on.
 */
#include "screens/MainScreen.h"

#include "audio/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "gameplay/GameManager.h"
#include "screens/FirstStartSetup.h"
#include "screens/TitleSounds.h"

namespace game {

void MainScreen::Start() {
    gameManager = GameManager::instance;
    HideFieldBehindTitle();
    m_audioSource = gameObject()->GetComponent<engine::AudioSource>();
}

// Runs at each enabling, unlike Start, so the look is checked again on a return to the title.
void MainScreen::OnEnable() {
    CheckTitleGoldLook(gameObject());
}

void MainScreen::PlayEffectSound(const engine::AudioClipPtr& clip) {
    if (SoundManager::instance) SoundManager::instance->PlayEffectSound(clip);
}

// This is the method events reach as "PlayEffectSound": they carry a clip name, which must be
// resolved to a clip first.
void MainScreen::PlayEffectSoundNamed(const std::string& clipName) {
    PlayEffectSound(FindTitleSound(eventSounds, clipName, gameObject()));
}

void MainScreen::PlayScreamSound() {
    PlayTitleScream(m_audioSource.get());
}

void MainScreen::GameSceneActivate() {
    if (GameManager* gm = GameManager::instance.get())
        if (gm->gameplayScreen) gm->gameplayScreen->SetActive(true);
}

void MainScreen::CameraPos() {}

void MainScreen::GameSet_firstStart() {
    SetUpPlayFieldForFirstStart(gameObject(), true);
}

const engine::MethodTable* MainScreen::Methods() const {
    // Built once and shared by all instances. The strings must match the names in the clips;
    // renaming one still compiles but breaks its events.
    static const engine::MethodTable table = engine::MethodTable()
                                                 .Add("PlayEffectSound", &MainScreen::PlayEffectSoundNamed)
                                                 .Add("PlayScreamSound", &MainScreen::PlayScreamSound)
                                                 .Add("GameSceneActivate", &MainScreen::GameSceneActivate)
                                                 .Add("CameraPos", &MainScreen::CameraPos)
                                                 .Add("GameSet_firstStart", &MainScreen::GameSet_firstStart);
    return &table;
}

}  // namespace game
