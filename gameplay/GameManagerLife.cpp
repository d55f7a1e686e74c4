// Hearts: a plain count and row for now. The animated row, the count display and the
// rewarded offer at the last heart replace this file.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include <string>

#include "gameplay/GameManager.h"

namespace game {

void GameManager::CountLimit() {
    int count = 0;
    if (lifeUI)
        for (auto* image : lifeUI->GetComponentsInChildren<engine::Image>(true))
            if (image->gameObject() != lifeUI.get()) ++count;
    SetLimit(count);
}

void GameManager::InitLife(int v) {
    life = v;
    SetLife(0);
}

void GameManager::SetLife(int changeAmount) {
    life += changeAmount;
    DrawLife(life);
    if (lifeText) {
        lifeText->SetText("x" + std::to_string(life));
        lifeText->gameObject()->SetActive(life > Limit());
    }
    if (life <= 0) GameOver();
}

void GameManager::DrawLife(int n) {
    if (!lifeUI) return;
    for (int i = 0; i < Limit() && i < lifeUI->transform().childCount(); ++i) {
        engine::GameObject* icon = lifeUI->transform().GetChild(i)->gameObject();
        icon->SetActive(i < n);
        if (i < n) icon->transform().SetLocalScale({1, 1, 1});
    }
}

// The rewarded advertisement arrives with the ad facade; until then nothing is offered.
void GameManager::GetReward() {}

void GameManager::SetupRewardCanvas(bool display) {
    engine::Time::SetTimeScale(display ? 0.0f : 1.0f);
    if (rewardCanvas) rewardCanvas->SetActive(display);
}

}  // namespace game
