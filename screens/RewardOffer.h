#pragma once
// The heart offer's Watch: one advertisement per press, and none while one is pending (the
// button is not pressable meanwhile). The reward adds the hearts and closes the offer, so
// play resumes; a failed or unearned advertisement leaves the offer open with Watch
// pressable again. An answer that comes after the offer closed adds its hearts and no more.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace game {

class RewardOffer : public engine::BehaviourT<RewardOffer> {
public:
    engine::Ref<engine::Button> watchButton;

    void Watch();

    // Each opening of the offer starts with Watch pressable.
    void OnEnable() override;
    void OnDisable() override;
    const engine::MethodTable* Methods() const override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Settle();
    bool pending_ = false;
    // Tells a late answer to an earlier opening from one to this opening's request.
    int request_ = 0;
};

}  // namespace game
