#pragma once

namespace game {

// Connects the ad SDK to the game: PlatformHarmony as its platform object for HarmonyOS,
// and AdEventManager as the registry its rewarded requests post their success actions
// to. The SDK sits below the game and cannot name either itself. Calling it again restores
// the same wiring; everything that leads to an SDK request calls it first.
class SdkBridge {
public:
    static void Install();
};

}  // namespace game
