#pragma once
// The ad SDK's ad component, process-wide: the app platform and game platform type it is
// set up for, its platform object, the reward switches and the ad requests.
//
// Choices of this SDK:
// - Platform objects are chosen by app platform on ReInit. The game registers its own
//   objects (RegisterPlatform) so that the SDK needs nothing of the game layer; an app
//   platform without a registration gets the SDK's DefaultPlatform. ReInit keeps the
//   current object when the choice does not change, so what it learned (an app type read
//   early) survives the refresh that follows every host message.
// - Simulated rewards start on when no host activity is attached (a desktop build: the
//   rewarded offer pays at once) and off when one is (a phone build); the reward badge
//   starts as the opposite. Reset re-reads that choice.
// - The rewarded request with a success action does not keep the action itself: it hands
//   it to the reward route the game registers (SetRewardRoute). Without a route the
//   request is logged and dropped.
// - A rewarded video goes out with one string argument, the id of the reward; in
//   simulated mode it is reported earned at once through the native message receiver.
// - The failure action of the latest rewarded request runs once when its video cannot be
//   shown (the platform call failed) or the host reports it ended unearned (failed to
//   load, closed early). The reward, a newer request or Reset drop it unrun. A request that
//   is never answered runs neither action.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/GamePlatform.h"
#include "services/PlatformBase.h"

namespace services {

// The platform the ad SDK builds its platform object for.
enum class AppPlatform : int32_t { Pc = 0, Android = 1, Ios = 2, Harmony = 3 };

class AdSdk {
public:
    using PlatformFactory = std::function<std::unique_ptr<PlatformBase>()>;
    using Action = std::function<void()>;
    using RewardRoute = std::function<void(Action onSuccess)>;

    static AppPlatform currentAppPlatform();
    static void SetCurrentAppPlatform(AppPlatform platform);
    static GamePlatform currentGamePlatformType();
    static void SetCurrentGamePlatformType(GamePlatform platform);

    // The object used for `platform` from the next ReInit on; an empty factory removes it.
    static void RegisterPlatform(AppPlatform platform, PlatformFactory factory);
    static void ReInit();
    // The platform object in use (the SDK's own until the first ReInit).
    static PlatformBase& platform();

    // Grant a rewarded ad's reward at once without showing an ad.
    static bool simulateReward();
    static void SetSimulateReward(bool value);
    // The small marker on reward buttons.
    static bool rewardBadge();
    static void SetRewardBadge(bool value);

    static void SetRewardRoute(RewardRoute route);
    static bool HasRewardRoute();

    // Ad requests, routed to the platform object.
    static bool ShowBox();            // BaoXiang, no arguments
    static bool ShowInterstitial();   // ShowInterstitialAd, no arguments
    static bool ShowInterstitial2();  // ShowInterstitialAd2, no arguments
    static bool ShowRewardedVideo(const std::string& rewardId);
    // Rewarded ad whose success runs `onSuccess`; `onFailure` runs when it fails (above).
    static void ShowRewardAd(Action onSuccess, Action onFailure);
    // The host: the rewarded video asked for under `rewardId` ended without the reward.
    // Runs the pending failure action of that request, if any; false when there was none.
    // The host input tap hears it either way.
    static bool ReportRewardUnearned(const std::string& rewardId);
    // Rewarded ad whose success sends `method` (argument `param`, or none) to the scene
    // object named `objectName`, looked up when the reward arrives.
    static void ShowRewardAd(const std::string& objectName, const std::string& method,
                             const std::optional<std::string>& param, Action onFailure);

    // Back to the start state: Pc, no game platform type, the SDK's own platform object,
    // the switches chosen from whether a host is attached. Registrations and the route stay.
    static void Reset();
};

}  // namespace services
