/*
 * Starts a reward request and matches its answer to the opening that asked, by a number each
 * callback captures. Watch, OnEnable and OnDisable all raise that number, which makes earlier
 * callbacks stale.
 */
#include "screens/RewardOffer.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/ui/Button.h"
#include "gameplay/GameManager.h"

namespace game {

void RewardOffer::Watch() {
    GameManager* gm = GameManager::instance.get();
    if (pending_ || !gm) return;
    pending_ = true;
    if (engine::Button* b = watchButton.get()) b->SetInteractable(false);
    const int request = ++request_;
    engine::Ref<RewardOffer> self = this;
    // The Ref is tested first because the component may be gone by then. If Watch took number 2
    // and closing raised it to 3, the answer to 2 does nothing here.
    auto mine = [self, request] { return self && self->request_ == request && self->pending_; };
    gm->GetReward(
        [self, mine] {
            if (!mine()) return;
            // Settling clears pending_, so a second callback for the same request fails mine().
            self->Settle();
            // Still the offer that asked: the reward closes it and the game clock runs again.
            GameManager* manager = GameManager::instance.get();
            if (manager && self->gameObject()->activeInHierarchy()) manager->SetupRewardCanvas(false);
        },
        [self, mine] {
            if (mine()) self->Settle();
        });
}

void RewardOffer::Settle() {
    pending_ = false;
    if (engine::Button* b = watchButton.get()) b->SetInteractable(true);
}

void RewardOffer::OnEnable() {
    ++request_;
    Settle();
}

void RewardOffer::OnDisable() {
    ++request_;
    Settle();
}

const engine::MethodTable* RewardOffer::Methods() const {
    static const engine::MethodTable table = engine::MethodTable().Add("Watch", &RewardOffer::Watch);
    return &table;
}

void RewardOffer::RemapReferences(const engine::CloneMap& map) { map.Remap(watchButton); }

}  // namespace game
