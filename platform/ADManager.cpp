/*
 * Passes ad requests straight to services::AdSdk without checks of its own. The rewarded requests
 * also install the SDK bridge first.
 */
#include "platform/ADManager.h"

#include "platform/SdkBridge.h"
#include "services/AdSdk.h"

namespace game {

// Black and white are separate SDK interstitials: this one uses ShowInterstitial2, the white one
// ShowInterstitial.
void ADManager::Instance::ShowBlackAd() {
    services::AdSdk::ShowInterstitial2();
}

void ADManager::Instance::ShowWhiteAd() {
    services::AdSdk::ShowInterstitial();
}

void ADManager::Instance::ShowBox() {
    services::AdSdk::ShowBox();
}

void ADManager::Instance::Show(Addition) {
    ShowBox();
}

void ADManager::Instance::ShowRewardAD(const std::string& callBackObjectName,
                                       const std::string& callBackMethodName,
                                       const std::optional<std::string>& param,
                                       std::function<void()> onFailure) {
    // Runs before each rewarded request, in both overloads, so the bridge is installed before the
    // SDK is asked.
    SdkBridge::Install();
    services::AdSdk::ShowRewardAd(callBackObjectName, callBackMethodName, param, std::move(onFailure));
}

void ADManager::Instance::ShowRewardAD(std::function<void()> onSuccess, std::function<void()> onFailure) {
    SdkBridge::Install();
    services::AdSdk::ShowRewardAd(std::move(onSuccess), std::move(onFailure));
}

}  // namespace game
