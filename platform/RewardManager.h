#pragma once
// Rewarded ads whose reward arrives as the message "GetReward" to a persistent object
// named GUID. One success action is pending at a time; a newer request replaces it.
#include <functional>

#include "engine/core/Behaviour.h"

namespace game {

class RewardManager : public engine::BehaviourT<RewardManager> {
public:
    static constexpr const char* GUID = "41d0e9b747b884a080fac2b6fcb02ee8";

    static std::function<void()> currentAction;

    // `failure` is accepted and never run.
    static void ShowRewardAD(std::function<void()> action, std::function<void()> failure);

    // Runs the pending action once and forgets it.
    void GetReward();

    const engine::MethodTable* Methods() const override;
};

}  // namespace game
