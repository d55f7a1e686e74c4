/*
 * Serves the events of the hard-mode intro through the name table in Methods. Effect sounds go to
 * SoundManager, the scream uses the audio source found in Start, and the play field is reached
 * through GameManager. Showing the screen also re-arms its start piece, which disables itself on
 * every hit.
 */
#include "screens/MainScreen_hardMode.h"

#include "audio/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "gameplay/GameManager.h"
#include "screens/FirstStartSetup.h"
#include "screens/GameStartButton_hardMode.h"
#include "screens/TitleSounds.h"

namespace game {

void MainScreen_hardMode::Start() {
    gameManager = GameManager::instance;
    HideFieldBehindTitle();
    m_audioSource = gameObject()->GetComponent<engine::AudioSource>();
}

// The start piece is found by position, as child 2. If the children are reordered, the button is
// no longer found and stays disabled.
void MainScreen_hardMode::OnEnable() {
    CheckTitleGoldLook(gameObject());
    // The controller's return to the title re-arms only the normal start piece; the hard one
    // would otherwise stay disabled after its first intro.
    if (engine::GameObject* start = engine::ChildObjectAt(gameObject(), 2))
        if (auto* button = start->GetComponent<GameStartButton_hardMode>()) button->SetEnabled(true);
}

void MainScreen_hardMode::PlayEffectSound(const engine::AudioClipPtr& clip) {
    if (SoundManager::instance) SoundManager::instance->PlayEffectSound(clip);
}

void MainScreen_hardMode::PlayEffectSoundNamed(const std::string& clipName) {
    PlayEffectSound(FindTitleSound(eventSounds, clipName, gameObject()));
}

// The clip comes from a field, so this event needs no clip name, unlike "PlayEffectSound".
void MainScreen_hardMode::PlayWhoopSound() {
    PlayEffectSound(whoopSound);
}

void MainScreen_hardMode::PlaySmashSound() {
    PlayEffectSound(smashSound);
}

// Passes null when the object has no audio source.
void MainScreen_hardMode::PlayScreamSound() {
    PlayTitleScream(m_audioSource.get());
}

// Does nothing without a manager or a gameplay screen.
void MainScreen_hardMode::GameSceneActivate() {
    if (GameManager* gm = GameManager::instance.get())
        if (gm->gameplayScreen) gm->gameplayScreen->SetActive(true);
}

void MainScreen_hardMode::CameraPos() {}

// Passes false where the normal-mode screen passes true; otherwise the two calls are alike.
void MainScreen_hardMode::GameSet_firstStart() {
    SetUpPlayFieldForFirstStart(gameObject(), false);
}

const engine::MethodTable* MainScreen_hardMode::Methods() const {
    // "PlayEffectSound" is bound to the version taking a name, since an event supplies text and
    // not a clip.
    static const engine::MethodTable table =
        engine::MethodTable()
            .Add("PlayEffectSound", &MainScreen_hardMode::PlayEffectSoundNamed)
            .Add("PlayWhoopSound", &MainScreen_hardMode::PlayWhoopSound)
            .Add("PlaySmashSound", &MainScreen_hardMode::PlaySmashSound)
            .Add("PlayScreamSound", &MainScreen_hardMode::PlayScreamSound)
            .Add("GameSceneActivate", &MainScreen_hardMode::GameSceneActivate)
            .Add("CameraPos", &MainScreen_hardMode::CameraPos)
            .Add("GameSet_firstStart", &MainScreen_hardMode::GameSet_firstStart);
    return &table;
}

}  // namespace game
