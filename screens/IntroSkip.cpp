/*
 * Fast-forwards the title animator through "intro" and "fall", letting the clips' own events do
 * the work. Those events can hide the screen, so its visibility is tested again after the intro is
 * skipped and after "fall" is entered.
 */
#include "screens/IntroSkip.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "gameplay/GameManager.h"
#include "screens/FirstStartSetup.h"
#include "screens/Main_Watermelon.h"

namespace game {

namespace {

bool Playing(const engine::GameObject* screen) {
    return screen && screen->IsAlive() && screen->activeInHierarchy();
}

}  // namespace

bool SkipIntro() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return false;
    engine::GameObject* screen = gm->isHardMode ? gm->mainScreen_hardMode.get() : gm->mainScreen.get();
    auto* animator = Playing(screen) ? screen->GetComponent<engine::Animator>() : nullptr;
    if (!animator) return false;
    // Started in this very frame: the animator has not taken the trigger yet.
    if (animator->IsTriggerSet(kIntroState)) animator->Advance(0);
    if (!animator->IsInState(kIntroState) && !animator->IsInState(kFallState)) return false;

    if (animator->IsInState(kIntroState)) {
        animator->SkipToEnd();
        if (!Playing(screen)) return true;  // the intro's own events ended it
        engine::GameObject* melon = engine::ChildObjectAt(screen, 1);
        auto* falling = melon ? melon->GetComponent<Main_Watermelon>() : nullptr;
        const auto* controller = animator->runtimeAnimatorController().get();
        // Without a "fall" state the skip is complete here.
        if (!controller || !controller->FindState(kFallState)) return true;
        // A watermelon still active has not fallen yet, so Fall hides it and sets the trigger; for
        // one already hidden only the trigger is left.
        if (falling && melon->activeSelf())
            falling->Fall();
        else
            animator->SetTrigger(kFallState);
        animator->Advance(0);  // enters "fall" and runs its first events
        if (!Playing(screen)) return true;
    }
    // Also reached directly when the skip comes during the fall.
    if (animator->IsInState(kFallState)) animator->SkipToEnd();
    return true;
}

}  // namespace game
