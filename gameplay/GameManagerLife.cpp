// Hearts: the count, the heart row with its animated gains and losses, the compact "x{n}"
// count when the hearts outnumber the icons, and the rewarded offer at the last heart.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "platform/ADManager.h"

namespace game {

namespace {

constexpr float kRowRewardBtnX = -750.0f;
constexpr float kCountRewardBtnX = -869.0f;
constexpr float kRewardBtnSlide = 0.4f;
constexpr float kPopDuration = 0.65f;
constexpr float kShrinkDuration = 0.45f;
constexpr int kRewardHearts = 2;

// One id per icon, so a new animation can first kill the one still running on the same icon.
std::string IconTweenId(int index) {
    return "lifeIcon" + std::to_string(index);
}

void Pop(engine::GameObject* icon, int index) {
    engine::Tweens::Kill(IconTweenId(index));
    icon->SetActive(true);
    icon->transform().SetLocalScale({0, 0, 0});
    engine::DOScale(&icon->transform(), 1.0f, kPopDuration)
        .SetEase(engine::Ease::OutBack)
        .SetId(IconTweenId(index));
}

// Icon `index` of the heart row; null when the scene has fewer children.
engine::GameObject* HeartIcon(const engine::Ref<engine::GameObject>& lifeUI, int index) {
    return engine::ChildObjectAt(lifeUI.get(), index);
}

void SlideRewardBtn(engine::RectTransform* rewardBtn, float x) {
    if (!rewardBtn) return;
    engine::Transform* t = rewardBtn->transform();
    // Ends a slide still under way, so two don't pull the button at once.
    engine::DOKill(t);
    engine::DOLocalMoveX(t, x, kRewardBtnSlide);
}

}  // namespace

void GameManager::CountLimit() {
    int count = 0;
    // The true includes hidden icons, which lost hearts are; lifeUI's own image is left out. Count
    // and icon index agree only if each child of lifeUI holds exactly one image.
    if (lifeUI)
        for (auto* image : lifeUI->GetComponentsInChildren<engine::Image>(true))
            if (image->gameObject() != lifeUI.get()) ++count;
    SetLimit(count);
}

void GameManager::InitLife(int v) {
    // Stops animations left from the last game; a late shrink would otherwise hide a heart of the
    // new one. SetLife(0) then draws the hearts without animating them.
    for (int i = 0; i < Limit(); ++i) engine::Tweens::Kill(IconTweenId(i));
    life = v;
    SetLife(0);
}

void GameManager::SetLife(int changeAmount) {
    const int c = changeAmount;
    const int cap = Limit();
    life += c;

    // The total isn't capped at the number of icons. With 5 icons, going from 4 to 6 hides icons 1
    // to 4 and shows icon 0 with "x6"; a loss from 6 to 5 brings the row back.
    if (life > cap) {
        SlideRewardBtn(rewardBtn.get(), kCountRewardBtnX);
        if (lifeText) {
            lifeText->SetText("x" + std::to_string(life));
            lifeText->gameObject()->SetActive(true);
        }
        for (int i = 1; i < cap; ++i)
            if (auto* icon = HeartIcon(lifeUI, i)) icon->SetActive(false);
        if (auto* icon = HeartIcon(lifeUI, 0)) {
            engine::Tweens::Kill(IconTweenId(0));
            icon->SetActive(true);
            // A gain pops the icon, a loss makes it blink, and a change of 0 just shows it at full
            // size.
            if (c >= 1) {
                icon->transform().SetLocalScale({0, 0, 0});
                engine::DOScale(&icon->transform(), 1.0f, kPopDuration)
                    .SetEase(engine::Ease::OutBack)
                    .SetId(IconTweenId(0));
            } else {
                icon->transform().SetLocalScale({1, 1, 1});
                if (c < 0) {
                    // A blink: the icon stands for every heart, so it shrinks and comes back.
                    engine::Ref<engine::GameObject> ref = icon;
                    engine::DOScale(&icon->transform(), 0.0f, kShrinkDuration)
                        .SetEase(engine::Ease::OutCubic)
                        .SetId(IconTweenId(0))
                        .OnComplete([ref] {
                            if (ref) ref->transform().SetLocalScale({1, 1, 1});
                        });
                }
            }
        }
    } else {
        SlideRewardBtn(rewardBtn.get(), kRowRewardBtnX);
        if (lifeText) lifeText->gameObject()->SetActive(false);
        // From 3 hearts, a gain of 2 makes life 5 and pops icons 4 and 3.
        if (c >= 1) {
            // From the highest new heart downward.
            for (int k = 0; k < c; ++k)
                if (auto* icon = HeartIcon(lifeUI, life - 1 - k)) Pop(icon, life - 1 - k);
        } else if (c == -1) {
            if (life == Limit()) {
                // Back from the count: icon 0 is already there, the others come back.
                for (int i = 1; i < Limit(); ++i)
                    if (auto* icon = HeartIcon(lifeUI, i)) Pop(icon, i);
            } else if (auto* icon = HeartIcon(lifeUI, life)) {
                // life is already lowered, so it is the index of the heart just lost: from 3 to 2,
                // icon 2. Full scale comes first, since a pop may have been cut short.
                engine::Tweens::Kill(IconTweenId(life));
                icon->transform().SetLocalScale({1, 1, 1});
                engine::Ref<engine::GameObject> ref = icon;
                engine::DOScale(&icon->transform(), 0.0f, kShrinkDuration)
                    .SetEase(engine::Ease::OutCubic)
                    .SetId(IconTweenId(life))
                    // The last hearts stop the game clock right after this; the loss still shows.
                    .SetUpdate(life <= 1)
                    .OnComplete([ref] {
                        if (ref) ref->SetActive(false);
                    });
            }
        } else {
            DrawLife(life);
        }
    }

    // Comes after the display, because both calls stop the clock. Two losses in one step from 2
    // hearts first open the offer at 1, then end the game at 0.
    if (life == 1) SetupRewardCanvas(true);
    if (life <= 0) GameOver();
}

void GameManager::DrawLife(int n) {
    for (int i = 0; i < Limit(); ++i) {
        engine::GameObject* icon = HeartIcon(lifeUI, i);
        if (!icon) continue;
        icon->SetActive(i < n);
        // A finished shrink leaves the scale at 0, so a heart shown again needs it reset.
        if (i < n) icon->transform().SetLocalScale({1, 1, 1});
    }
}

void GameManager::GetReward() { GetReward(nullptr, nullptr); }

void GameManager::GetReward(std::function<void()> onRewarded, std::function<void()> onFailed) {
    // The result may come after this manager is gone, so the callback tests a Ref instead of using
    // this. From the last heart SetLife makes 3; closing the offer is left to
    // SetupRewardCanvas(false).
    engine::Ref<GameManager> self = this;
    ADManager::Instance::ShowRewardAD(
        [self, onRewarded = std::move(onRewarded)] {
            if (!self) return;
            self->SetLife(kRewardHearts);
            if (onRewarded) onRewarded();
        },
        std::move(onFailed));
}

void GameManager::SetupRewardCanvas(bool display) {
    // Only the clock and the canvas change; state is left as it was, so a game under the offer
    // still counts as Playing.
    engine::Time::SetTimeScale(display ? 0.0f : 1.0f);
    if (rewardCanvas) rewardCanvas->SetActive(display);
}

}  // namespace game
