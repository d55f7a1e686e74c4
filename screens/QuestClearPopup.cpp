/*
 * Picks the heart and text objects for a level, then chains two scale tweens: Play opens the
 * popup, its completion calls Popdown, and that tween's completion deactivates the object.
 */
#include "screens/QuestClearPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "gameplay/GameManager.h"

namespace game {

namespace {
constexpr float kPopDuration = 0.65f;
}

void QuestClearPopup::Play(int maxLevel) {
    // Both tweens must go: a leftover closing one would shrink and hide the popup while the new
    // quest opens.
    engine::Tweens::Kill("questPopup");
    engine::Tweens::Kill("questPopdown");

    int hearts = 0;
    if (GameManager* gm = GameManager::instance.get();
        gm && maxLevel >= 0 && maxLevel < int(gm->lifeGainData.size()))
        hearts = gm->lifeGainData[size_t(maxLevel)];
    for (auto& entry : heartAmount)
        if (entry) entry->SetActive(false);
    // Entries are offset by one: 3 hearts show entry 2. Zero hearts, or more than there are
    // entries, show none.
    if (hearts >= 1 && hearts <= int(heartAmount.size()) && heartAmount[size_t(hearts - 1)])
        heartAmount[size_t(hearts - 1)]->SetActive(true);

    for (auto& entry : contentText)
        if (entry) entry->SetActive(false);
    if (maxLevel >= 0 && maxLevel < int(contentText.size()) && contentText[size_t(maxLevel)])
        contentText[size_t(maxLevel)]->SetActive(true);

    // Set before activation, so the popup does not appear at its old size.
    transform()->SetLocalScale({0, 0, 0});
    gameObject()->SetActive(true);
    engine::Ref<QuestClearPopup> self = this;
    engine::DOScale(transform(), 1.0f, kPopDuration)
        .SetEase(engine::Ease::OutBack)
        .SetId("questPopup")
        .OnComplete([self] {
            if (self) self->Popdown();
        });
}

void QuestClearPopup::Popdown() {
    engine::Ref<engine::GameObject> go = gameObject();
    engine::DOScale(transform(), 0.0f, kPopDuration)
        .SetEase(engine::Ease::InBack)
        .SetId("questPopdown")
        .SetDelay(delayTime)
        .OnComplete([go] {
            if (go) go->SetActive(false);
        });
}

}  // namespace game
