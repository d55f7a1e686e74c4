/*
 * Carries out the steps that a title screen's animation events ask for by name: sounds, showing
 * the gameplay screen and setting up the play field. Methods maps those names to the operations,
 * and the hard-mode screen adds its own to the base's table. Effect sounds go through
 * SoundManager, while the scream uses the audio source that Start fetches. normalMode_, set by
 * each type's constructor, is passed on to the shared first-start setup.
 */
#include "screens/MainScreen.h"

#include "audio/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "gameplay/GameManager.h"
#include "screens/FirstStartSetup.h"
#include "screens/GameStartButton_hardMode.h"
#include "screens/MainScreen_hardMode.h"
#include "screens/TitleSounds.h"

namespace game {

void MainScreenBase::Start() {
    gameManager = GameManager::instance;
    HideFieldBehindTitle();
    m_audioSource = gameObject()->GetComponent<engine::AudioSource>();
}

void MainScreenBase::OnEnable() {
    CheckTitleGoldLook(gameObject());
}

void MainScreenBase::PlayEffectSound(const engine::AudioClipPtr& clip) {
    if (SoundManager::instance) SoundManager::instance->PlayEffectSound(clip);
}

// A call by name carries a clip's name, so the table's "PlayEffectSound" entry leads here and the
// clip is looked up before it is played.
void MainScreenBase::PlayEffectSoundNamed(const std::string& clipName) {
    PlayEffectSound(FindTitleSound(eventSounds, clipName, gameObject()));
}

void MainScreenBase::PlayScreamSound() {
    PlayTitleScream(m_audioSource.get());
}

void MainScreenBase::GameSceneActivate() {
    // Read from the instance, not from gameManager, so this does not depend on Start having set
    // that field.
    if (GameManager* gm = GameManager::instance.get())
        if (gm->gameplayScreen) gm->gameplayScreen->SetActive(true);
}

void MainScreenBase::CameraPos() {}

void MainScreenBase::GameSet_firstStart() {
    SetUpPlayFieldForFirstStart(gameObject(), normalMode_);
}

const engine::MethodTable* MainScreenBase::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable()
            .Add("PlayEffectSound", &MainScreenBase::PlayEffectSoundNamed)
            .Add("PlayScreamSound", &MainScreenBase::PlayScreamSound)
            .Add("GameSceneActivate", &MainScreenBase::GameSceneActivate)
            .Add("CameraPos", &MainScreenBase::CameraPos)
            .Add("GameSet_firstStart", &MainScreenBase::GameSet_firstStart);
    return &table;
}

void MainScreen_hardMode::OnEnable() {
    // This override replaces the base's, so without the call the gold look check would be lost.
    MainScreenBase::OnEnable();
    // The controller's return to the title re-arms only the normal start piece; the hard one
    // would otherwise stay disabled after its first intro.
    if (engine::GameObject* start = engine::ChildObjectAt(gameObject(), 2))
        if (auto* button = start->GetComponent<GameStartButton_hardMode>()) button->SetEnabled(true);
}

void MainScreen_hardMode::PlayWhoopSound() {
    PlayEffectSound(whoopSound);
}

void MainScreen_hardMode::PlaySmashSound() {
    PlayEffectSound(smashSound);
}

// Inherit brings in the base's entries; without it the shared names would be missing from this
// screen's table.
const engine::MethodTable* MainScreen_hardMode::Methods() const {
    static const engine::MethodTable table = engine::MethodTable()
                                                 .Add("PlayWhoopSound", &MainScreen_hardMode::PlayWhoopSound)
                                                 .Add("PlaySmashSound", &MainScreen_hardMode::PlaySmashSound)
                                                 .Inherit(*MainScreenBase::Methods());
    return &table;
}

}  // namespace game
