#pragma once
// The ad SDK's platform object for HarmonyOS builds. Each operation goes, by method name,
// either to the host activity or to the HarmonyOS channel.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "services/PlatformBase.h"

namespace game {

class PlatformHarmony final : public services::PlatformBase {
public:
    bool AllowDrennQuit() override;
    int32_t GetAppType(const services::PlatformArgs& args) override;
    bool ShowBannerAd(const services::PlatformArgs& args) override;
    bool ShowFullScreenAd(const services::PlatformArgs& args) override;
    bool ShowInterstitialAd(const services::PlatformArgs& args) override;
    bool ShowInterstitialAd2(const services::PlatformArgs& args) override;
    bool ShowOpenReward(const services::PlatformArgs& args) override;
    bool BaoXiang(const services::PlatformArgs& args) override;
    bool ShowAutoNative(const services::PlatformArgs& args) override;
    bool ShowInterstitialVideoAd(const services::PlatformArgs& args) override;
    bool ShowRewardedVideoAd(const services::PlatformArgs& args) override;
    bool MoreWonderful(const services::PlatformArgs& args) override;
    bool ContactCustomerService(const services::PlatformArgs& args) override;
    bool PrivacyPolicy(const services::PlatformArgs& args) override;
    services::Language GetAppLanguage(const services::PlatformArgs& args) override;
    bool Quit(const services::PlatformArgs& args) override;
    bool CleanPackageData(const services::PlatformArgs& args) override;

    // Every message put on the HarmonyOS channel. The channel delivers nothing in this
    // system; this is where a HarmonyOS bridge (or a test) would listen.
    static engine::Event<const std::string&, const services::PlatformArgs&>& harmonyMessages();

private:
    // A host method returning nothing: false when the call failed.
    bool Call(const std::string& method, const services::PlatformArgs& args = {});
    // A host method returning int or std::optional<std::string>: 0 or null when it failed.
    template <class T>
    T Call(const std::string& method, const services::PlatformArgs& args = {});
    static std::string GetArgsStr(const services::PlatformArgs& args);
    static void LogFailure(const std::string& method, const services::PlatformArgs& args,
                           const std::exception& e);
    bool CallHarmony(const std::string& methodName, const services::PlatformArgs& args);

    int32_t m_AppType = 0;  // the last app type the host reported
};

}  // namespace game
