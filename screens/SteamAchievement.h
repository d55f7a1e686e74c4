#pragma once
// Reports achievements to the store service. An achievement already unlocked changes
// nothing; a new one is unlocked, stored, and shown in a short toast.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "gameplay/PlayScreens.h"
#include "services/AchievementService.h"

namespace game {

class SteamAchievement : public engine::BehaviourT<SteamAchievement>, public IAchievementReporter {
public:
    static engine::Ref<SteamAchievement> instance;

    // The store service; without one nothing is reported.
    std::shared_ptr<services::AchievementService> service;
    // The unlock toast (it hides itself when its animation ends) and its name line.
    engine::Ref<engine::GameObject> toast;
    engine::Ref<engine::Text> toastName;

    void Awake() override {
        instance = this;
        IAchievementReporter::instance = this;
    }
    void Achieve(const std::string& apiName) override;
    // Whether the service has the achievement unlocked.
    bool IsAchieved(const std::string& apiName) const;

    const engine::MethodTable* Methods() const override;
    void RemapReferences(const engine::CloneMap& map) override {
        map.Remap(toast);
        map.Remap(toastName);
    }

private:
    void ShowToast(const std::string& apiName);
};

}  // namespace game
