/*
 * Starts the title intro when the start piece is picked, and plays a sound and a scaling effect
 * when the intro melon hits. Update polls the pick test and calls StartIntro, which disables the
 * component to end the polling. The collision and trigger callbacks both lead to OnIntroHit, so
 * either kind of collider works.
 */
#include "screens/GameStartButton.h"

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

void GameStartButton::Update() {
    if (StartPieceHitThisFrame(gameObject())) StartIntro();
}

void GameStartButton::StartIntro() {
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->mainScreenCanvas) gm->mainScreenCanvas->SetActive(false);
    if (engine::GameObject* screen = gameObject()->parent())
        if (auto* animator = screen->GetComponent<engine::Animator>()) animator->SetTrigger("intro");
    // The camera's parent has its own animator and gets the same trigger in the same call, so view
    // and title screen start together.
    if (engine::Camera* cam = engine::Camera::main())
        if (engine::GameObject* rig = cam->gameObject()->parent())
            if (auto* animator = rig->GetComponent<engine::Animator>()) animator->SetTrigger("intro");
    SoundManager* sm = SoundManager::instance.get();
    if (sm) sm->PlayEffectSound(dropSound);
    // The music stays off until SetUpPlayFieldForFirstStart plays it again.
    if (sm && sm->asBGM) sm->asBGM->Stop();
    ADManager::Instance::ShowBox();
    ADManager::Instance::ShowBlackAd();
    SetEnabled(false);
    ShowSkipButtonByPreference();
}

void GameStartButton::OnCollisionEnter2D(const engine::Collision2D& collision) {
    OnIntroHit(collision.gameObject());
}

void GameStartButton::OnTriggerEnter2D(engine::Collider2D* other) {
    OnIntroHit(other ? other->gameObject() : nullptr);
}

void GameStartButton::OnIntroHit(const engine::GameObject* other) {
    // A trigger callback without a collider arrives as null and is dropped here.
    if (!other || !other->CompareTag("IntroMelon")) return;
    if (SoundManager::instance) SoundManager::instance->PlayEffectSound(hitSound);
    engine::GameObject* vfx = hitVFX.get();
    if (!vfx) return;
    vfx->SetActive(true);
    // On a quick second hit the older tween would otherwise complete and hide the effect while the
    // new one is still growing.
    engine::Tweens::Kill("hitVFX");
    engine::Ref<engine::GameObject> effect = vfx;
    engine::DOScale(&vfx->transform(), kHitScale, kHitSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetId("hitVFX")
        .OnComplete([effect] {
            // The effect object may be destroyed before the tween ends.
            if (!effect) return;
            effect->SetActive(false);
            // Back to the rest scale, so the next hit has room to grow again.
            effect->transform().SetLocalScale({kRestScale, kRestScale, kRestScale});
        });
}

}  // namespace game
