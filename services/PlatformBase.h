#pragma once
// The ad SDK's platform object: what the SDK asks of the platform it runs on (ads, app
// type and language, quitting, service pages). The SDK holds exactly one, chosen by its
// app platform when it (re)initializes.
#include <cstdint>

#include "services/PlatformArgs.h"

namespace services {

// The app language the host reports.
enum class Language : int32_t { Unspecified = 0, ChineseSimplified = 1, English = 2 };

class PlatformBase {
public:
    virtual ~PlatformBase() = default;

    // Whether the engine may quit the application itself.
    virtual bool AllowDrennQuit() = 0;
    virtual int32_t GetAppType(const PlatformArgs& args) = 0;
    virtual bool ShowBannerAd(const PlatformArgs& args) = 0;
    virtual bool ShowFullScreenAd(const PlatformArgs& args) = 0;
    virtual bool ShowInterstitialAd(const PlatformArgs& args) = 0;
    virtual bool ShowInterstitialAd2(const PlatformArgs& args) = 0;
    virtual bool ShowOpenReward(const PlatformArgs& args) = 0;
    virtual bool BaoXiang(const PlatformArgs& args) = 0;
    virtual bool ShowAutoNative(const PlatformArgs& args) = 0;
    virtual bool ShowInterstitialVideoAd(const PlatformArgs& args) = 0;
    virtual bool ShowRewardedVideoAd(const PlatformArgs& args) = 0;
    virtual bool MoreWonderful(const PlatformArgs& args) = 0;
    virtual bool ContactCustomerService(const PlatformArgs& args) = 0;
    virtual bool PrivacyPolicy(const PlatformArgs& args) = 0;
    virtual Language GetAppLanguage(const PlatformArgs& args) = 0;
    virtual bool Quit(const PlatformArgs& args) = 0;
    virtual bool CleanPackageData(const PlatformArgs& args) = 0;
};

}  // namespace services
