/*
 * Hands the ad SDK two callbacks: a factory that builds a new platform object per call, and a
 * route that moves each success action on to AdEventManager.
 */
#include "platform/SdkBridge.h"

#include <memory>

#include "platform/AdEventManager.h"
#include "platform/PlatformHarmony.h"
#include "services/AdSdk.h"

namespace game {

void SdkBridge::Install() {
    services::AdSdk::RegisterPlatform(services::AppPlatform::Harmony,
                                      [] { return std::make_unique<PlatformHarmony>(); });
    services::AdSdk::SetRewardRoute(
        [](services::AdSdk::Action action) { AdEventManager::PostReward(std::move(action)); });
}

}  // namespace game
