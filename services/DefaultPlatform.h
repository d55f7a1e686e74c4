#pragma once
// The SDK's own platform object, used for every app platform the game registers no
// object of its own for. It passes each operation to the host activity under the host
// method name with its arguments unchanged; a failed call is written to the SDK's log
// and answers false, 0 or Unspecified. Without a host the engine may quit by itself.
#include "services/PlatformBase.h"

namespace services {

class DefaultPlatform final : public PlatformBase {
public:
    bool AllowDrennQuit() override;
    int32_t GetAppType(const PlatformArgs& args) override;
    bool ShowBannerAd(const PlatformArgs& args) override;
    bool ShowFullScreenAd(const PlatformArgs& args) override;
    bool ShowInterstitialAd(const PlatformArgs& args) override;
    bool ShowInterstitialAd2(const PlatformArgs& args) override;
    bool ShowOpenReward(const PlatformArgs& args) override;
    bool BaoXiang(const PlatformArgs& args) override;
    bool ShowAutoNative(const PlatformArgs& args) override;
    bool ShowInterstitialVideoAd(const PlatformArgs& args) override;
    bool ShowRewardedVideoAd(const PlatformArgs& args) override;
    bool MoreWonderful(const PlatformArgs& args) override;
    bool ContactCustomerService(const PlatformArgs& args) override;
    bool PrivacyPolicy(const PlatformArgs& args) override;
    Language GetAppLanguage(const PlatformArgs& args) override;
    bool Quit(const PlatformArgs& args) override;
    bool CleanPackageData(const PlatformArgs& args) override;

private:
    bool Forward(const char* method, const PlatformArgs& args);
};

}  // namespace services
