#include "screens/SteamAchievement.h"

namespace game {

engine::Ref<SteamAchievement> SteamAchievement::instance;

void SteamAchievement::Achieve(const std::string& apiName) {
    unlocked_.insert(apiName);
}

}  // namespace game
