#pragma once
// Reports achievements. No store service is linked: the reporter keeps the unlocked names
// itself, so a repeated report changes nothing.
#include <set>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class SteamAchievement : public engine::BehaviourT<SteamAchievement> {
public:
    static engine::Ref<SteamAchievement> instance;

    void Awake() override { instance = this; }
    void Achieve(const std::string& apiName);
    bool IsAchieved(const std::string& apiName) const { return unlocked_.count(apiName) != 0; }

private:
    std::set<std::string> unlocked_;
};

}  // namespace game
