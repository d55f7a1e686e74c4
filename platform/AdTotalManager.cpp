/*
 * Passes ad requests straight on to ADManager and keeps no state of its own.
 */
#include "platform/AdTotalManager.h"

#include "platform/ADManager.h"

namespace game {

void AdTotalManager::Instance::ShowBlackAd() {
    ADManager::Instance::ShowBlackAd();
}

void AdTotalManager::Instance::ShowWhiteAd() {
    ADManager::Instance::ShowWhiteAd();
}

void AdTotalManager::Instance::ShowBox() {
    ADManager::Instance::ShowBox();
}

void AdTotalManager::Instance::Show(Addition addition) {
    ADManager::Instance::Show(addition);
}

// The object name, method name and param go on unchanged; the null in fourth place is ADManager's
// failure action, so callers on this route supply none.
void AdTotalManager::Instance::ShowRewardAd(const std::string& callBackObjectName,
                                            const std::string& callBackMethodName,
                                            const std::optional<std::string>& param) {
    ADManager::Instance::ShowRewardAD(callBackObjectName, callBackMethodName, param, nullptr);
}

}  // namespace game
