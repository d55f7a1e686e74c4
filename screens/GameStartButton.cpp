/*
 * Runs the title's start pieces: a hit found in Update leads to the mode's StartIntro, which ends
 * in FinishStart, and that disables the component so that a second hit does not restart the intro.
 * In the normal mode the physics callbacks handle the falling watermelon's touch, which is
 * separate from the player's hit and sets off a sound and an effect.
 */
#include "screens/GameStartButton.h"
#include "screens/GameStartButton_hardMode.h"

#include "audio/SoundManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "gameplay/GameManager.h"
#include "platform/ADManager.h"
#include "screens/FirstStartSetup.h"
#include "screens/StartPiecePicking.h"

namespace game {

void GameStartButtonBase::Update() {
    if (StartPieceHitThisFrame(gameObject())) StartIntro();
}

void GameStartButtonBase::HideTitleOverlay() {
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->mainScreenCanvas) gm->mainScreenCanvas->SetActive(false);
}

void GameStartButtonBase::PlayIntro(engine::GameObject* screen) {
    if (screen)
        if (auto* animator = screen->GetComponent<engine::Animator>()) animator->SetTrigger("intro");
}

void GameStartButtonBase::StopMusic() {
    if (SoundManager* sm = SoundManager::instance.get(); sm && sm->asBGM) sm->asBGM->Stop();
}

void GameStartButtonBase::FinishStart() {
    SetEnabled(false);
    ShowSkipButtonByPreference();
}

// The trigger goes to two animators, on the piece's parent and on the camera's parent, so that
// screen and camera move together.
void GameStartButton::StartIntro() {
    HideTitleOverlay();
    PlayIntro(gameObject()->parent());
    if (engine::Camera* cam = engine::Camera::main()) PlayIntro(cam->gameObject()->parent());
    if (SoundManager::instance) SoundManager::instance->PlayEffectSound(dropSound);
    StopMusic();
    ADManager::Instance::ShowBox();
    ADManager::Instance::ShowBlackAd();
    FinishStart();
}

void GameStartButton::OnCollisionEnter2D(const engine::Collision2D& collision) {
    OnIntroHit(collision.gameObject());
}

void GameStartButton::OnTriggerEnter2D(engine::Collider2D* other) {
    OnIntroHit(other ? other->gameObject() : nullptr);
}

void GameStartButton::OnIntroHit(const engine::GameObject* other) {
    // Both physics callbacks end up here, so the tag test covers solid and trigger colliders
    // alike.
    if (!other || !other->CompareTag("IntroMelon")) return;
    if (SoundManager::instance) SoundManager::instance->PlayEffectSound(hitSound);
    engine::GameObject* vfx = hitVFX.get();
    if (!vfx) return;
    vfx->SetActive(true);
    // A tween left from an earlier hit would fight the new one over the same scale.
    engine::Tweens::Kill("hitVFX");
    // The callback keeps a Ref and tests it, as the effect may be gone when the 0.3 seconds are
    // over. Going back to scale 0.3 lets the next hit grow to 0.75 again.
    engine::Ref<engine::GameObject> effect = vfx;
    engine::DOScale(&vfx->transform(), kHitScale, kHitSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetId("hitVFX")
        .OnComplete([effect] {
            if (!effect) return;
            effect->SetActive(false);
            effect->transform().SetLocalScale({kRestScale, kRestScale, kRestScale});
        });
}

void GameStartButton_hardMode::StartIntro() {
    HideTitleOverlay();
    if (GameManager* gm = GameManager::instance.get()) PlayIntro(gm->mainScreen_hardMode.get());
    StopMusic();
    FinishStart();
}

}  // namespace game
