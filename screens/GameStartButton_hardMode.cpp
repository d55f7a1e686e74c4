/*
 * Polls for a hit while enabled and turns the first one into the hard-mode intro, looking up the
 * managers at that moment and skipping those that are absent.
 */
#include "screens/GameStartButton_hardMode.h"

#include "audio/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "gameplay/GameManager.h"
#include "screens/FirstStartSetup.h"
#include "screens/StartPiecePicking.h"

namespace game {

void GameStartButton_hardMode::Update() {
    if (StartPieceHitThisFrame(gameObject())) StartIntro();
}

void GameStartButton_hardMode::StartIntro() {
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->mainScreenCanvas) gm->mainScreenCanvas->SetActive(false);
    if (gm && gm->mainScreen_hardMode)
        if (auto* animator = gm->mainScreen_hardMode->GetComponent<engine::Animator>())
            animator->SetTrigger("intro");
    if (SoundManager* sm = SoundManager::instance.get(); sm && sm->asBGM) sm->asBGM->Stop();
    // No more Update calls, so a second hit cannot set the trigger again.
    SetEnabled(false);
    ShowSkipButtonByPreference();
}

}  // namespace game
