/*
 * Keeps the SDK's state in one SdkState held by the current engine services. ShowRewardAd stores
 * the failure action and hands the route a wrapped success action; ShowRewardedVideo then records
 * the id its video goes out under. After that either the wrapped success clears both, or
 * FailPendingReward clears them and runs the failure. Setting the app platform only stores the
 * choice; ReInit is what swaps the platform object.
 */
#include "services/AdSdk.h"

#include "engine/core/EngineServices.h"

#include <map>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/DefaultPlatform.h"
#include "services/HostActivity.h"
#include "services/HostInputTap.h"
#include "services/NativeMessageReceiver.h"
#include "services/SdkLog.h"

namespace services {
namespace {
struct SdkState {
    bool ready = false;
    AppPlatform appPlatform = AppPlatform::Pc;
    GamePlatform gamePlatformType = GamePlatform(0);
    std::map<AppPlatform, AdSdk::PlatformFactory> factories;
    std::unique_ptr<PlatformBase> platform;
    bool platformIsOwn = true;                  // the current object is the SDK's DefaultPlatform
    AppPlatform platformFor = AppPlatform::Pc;  // the registration it was made from
    bool simulateReward = false;
    bool rewardBadge = true;
    AdSdk::RewardRoute route;
    // The latest rewarded request's failure action and the id its video went out under.
    AdSdk::Action pendingFailure;
    // Empty from ShowRewardAd until a video goes out, and while empty it matches no reported id.
    std::optional<std::string> pendingRewardId;
};

// Runs the pending failure action once (it may start a new request while it runs).
void FailPendingReward(SdkState& s) {
    // The action is moved out and both fields are cleared before it runs; clearing afterwards
    // would wipe the request it may have started. The explicit null is needed because a moved-from
    // std::function has no defined content.
    AdSdk::Action failure = std::move(s.pendingFailure);
    s.pendingFailure = nullptr;
    s.pendingRewardId.reset();
    if (failure) failure();
}

SdkState& Sdk() {
    SdkState& s = engine::EngineServices::Current().Get<SdkState>();
    // The first use fills in the defaults; later calls leave the switches as the setters put them.
    if (!s.ready) {
        s.ready = true;
        s.platform = std::make_unique<DefaultPlatform>();
        // Read once here, so a host attached later does not change the switches until Reset.
        s.simulateReward = !HostActivity::IsAttached();
        s.rewardBadge = !s.simulateReward;
    }
    return s;
}
}  // namespace

AppPlatform AdSdk::currentAppPlatform() {
    return Sdk().appPlatform;
}
void AdSdk::SetCurrentAppPlatform(AppPlatform platform) {
    Sdk().appPlatform = platform;
}
GamePlatform AdSdk::currentGamePlatformType() {
    return Sdk().gamePlatformType;
}
void AdSdk::SetCurrentGamePlatformType(GamePlatform platform) {
    Sdk().gamePlatformType = platform;
}

void AdSdk::RegisterPlatform(AppPlatform platform, PlatformFactory factory) {
    if (factory)
        Sdk().factories[platform] = std::move(factory);
    else
        Sdk().factories.erase(platform);
}

void AdSdk::ReInit() {
    SdkState& s = Sdk();
    auto it = s.factories.find(s.appPlatform);
    if (it == s.factories.end()) {
        // An SDK object already in use is kept; a new one is made only when leaving a registered
        // platform.
        if (!s.platformIsOwn) s.platform = std::make_unique<DefaultPlatform>();
        s.platformIsOwn = true;
        return;
    }
    // Android followed by Android keeps the object, while Android followed by Ios goes on to build
    // a new one.
    if (!s.platformIsOwn && s.platformFor == s.appPlatform) return;
    // Built into a local first: a factory that answers null leaves the current object and its
    // flags untouched.
    auto made = it->second();
    if (!made) return;
    s.platform = std::move(made);
    s.platformIsOwn = false;
    s.platformFor = s.appPlatform;
}

PlatformBase& AdSdk::platform() {
    return *Sdk().platform;
}

bool AdSdk::simulateReward() {
    return Sdk().simulateReward;
}
void AdSdk::SetSimulateReward(bool value) {
    Sdk().simulateReward = value;
}
bool AdSdk::rewardBadge() {
    return Sdk().rewardBadge;
}
void AdSdk::SetRewardBadge(bool value) {
    Sdk().rewardBadge = value;
}

void AdSdk::SetRewardRoute(RewardRoute route) {
    Sdk().route = std::move(route);
}
bool AdSdk::HasRewardRoute() {
    return bool(Sdk().route);
}

bool AdSdk::ShowBox() {
    return platform().BaoXiang({});
}
bool AdSdk::ShowInterstitial() {
    return platform().ShowInterstitialAd({});
}
bool AdSdk::ShowInterstitial2() {
    return platform().ShowInterstitialAd2({});
}

bool AdSdk::ShowRewardedVideo(const std::string& rewardId) {
    // Recorded before the video is asked for, because an answer can arrive inside the calls below.
    Sdk().pendingRewardId = rewardId;
    if (simulateReward()) {
        NativeMessageReceiver::DeliverSimulated(rewardId);
        return true;
    }
    if (platform().ShowRewardedVideoAd({engine::Value(rewardId)})) return true;
    SdkState& s = Sdk();
    // The id may have changed during the platform call. If the host already reported this video
    // unearned, the id is empty, the comparison fails and the failure action does not run twice.
    if (s.pendingRewardId == rewardId) FailPendingReward(s);
    return false;
}

bool AdSdk::ReportRewardUnearned(const std::string& rewardId) {
    if (HostInputTap* tap = HostInputTap::Current()) tap->RewardUnearned(rewardId);
    SdkState& s = Sdk();
    // A late report for "a" while "b" is pending returns false and leaves the action of "b" in
    // place.
    if (!s.pendingFailure || s.pendingRewardId != rewardId) return false;
    FailPendingReward(s);
    return true;
}

void AdSdk::ShowRewardAd(Action onSuccess, Action onFailure) {
    SdkState& s = Sdk();
    // A newer request replaces the pending one, its failure action included.
    s.pendingFailure = std::move(onFailure);
    // No video is out for this request yet, so a report about the previous video must not match
    // it.
    s.pendingRewardId.reset();
    // Copied: the route may replace itself while it runs.
    RewardRoute route = s.route;
    if (!route) {
        SdkLog::Log(SdkLog::Color("rewarded ad requested before a reward route was set", "red"));
        // Without a route the failure action runs inside this call, and the success action is
        // discarded.
        FailPendingReward(s);
        return;
    }
    // Passed on as empty: a wrapper around it would look set and throw when it called the empty
    // action.
    if (!onSuccess) {
        route(nullptr);
        return;
    }
    // The reward settles the request: its failure can no longer come.
    route([success = std::move(onSuccess)] {
        SdkState& state = Sdk();
        // Cleared before the success action runs, so a request started by that action keeps its
        // own failure action and id.
        state.pendingFailure = nullptr;
        state.pendingRewardId.reset();
        success();
    });
}

void AdSdk::ShowRewardAd(const std::string& objectName, const std::string& method,
                         const std::optional<std::string>& param, Action onFailure) {
    // The names are captured by value, since the reward can arrive long after the caller's strings
    // are gone.
    ShowRewardAd(
        [objectName, method, param] {
            engine::GameObject* target = engine::GameObject::Find(objectName);
            if (!target) {
                engine::Log::Error("reward for " + objectName + "." + method + ": no object named " +
                                   objectName);
                return;
            }
            // An absent parameter becomes an empty Value, which is distinct from passing an empty
            // string.
            engine::Value arg = param ? engine::Value(*param) : engine::Value();
            if (!target->SendMessage(method, arg))
                engine::Log::Error("SendMessage " + method + " has no receiver on " + objectName + "!");
        },
        std::move(onFailure));
}

void AdSdk::Reset() {
    SdkState& s = Sdk();
    s.appPlatform = AppPlatform::Pc;
    s.gamePlatformType = GamePlatform(0);
    s.platform = std::make_unique<DefaultPlatform>();
    s.platformIsOwn = true;
    s.platformFor = AppPlatform::Pc;
    // Repeats the first-use choice by hand, because Sdk() does not run its setup again.
    s.simulateReward = !HostActivity::IsAttached();
    s.rewardBadge = !s.simulateReward;
    s.pendingFailure = nullptr;
    s.pendingRewardId.reset();
}

}  // namespace services
