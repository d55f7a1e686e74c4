/*
 * Parks the success action in a static slot while a rewarded ad runs, and gives the ad manager an
 * object name and a method name to answer to; the method table binds that name to GetReward.
 */
#include "platform/RewardManager.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "platform/ADManager.h"

namespace game {

std::function<void()> RewardManager::currentAction;

void RewardManager::ShowRewardAD(std::function<void()> action, std::function<void()> failure) {
    if (!engine::GameObject::Find(GUID)) {
        auto* go = engine::GameObject::Create(GUID);
        go->AddComponent<RewardManager>();
        engine::DontDestroyOnLoad(go);
    }
    currentAction = std::move(action);
    ADManager::Instance::ShowRewardAD(GUID, "GetReward", std::nullopt, std::move(failure));
}

void RewardManager::GetReward() {
    // The slot is emptied before the call, so an action that requests another ad does not have its
    // new entry wiped afterwards.
    auto action = std::move(currentAction);
    currentAction = nullptr;
    if (action) action();
}

const engine::MethodTable* RewardManager::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable().Add("GetReward", &RewardManager::GetReward);
    return &table;
}

}  // namespace game
