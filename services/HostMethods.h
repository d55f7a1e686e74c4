/*
 * Gives the platform objects one spelling of each host method name, used for the call and for the
 * log line when it fails. The names are matched at run time, so a misspelled one still compiles
 * and shows up as a failed call.
 */
#pragma once
// Names of the host activity's methods, as the platform objects call them.
namespace services {

struct HostMethods {
    static constexpr const char* BaoXiang = "BaoXiang";
    static constexpr const char* ShowOpenReward = "ShowOpenReward";
    // DefaultPlatform asks for this one as a string and parses the number out of it.
    static constexpr const char* GetAppType = "GetAppType";
    // Asked for as an integer, where 0 lets the engine quit by itself.
    static constexpr const char* AllowDrennQuit = "AllowDrennQuit";
    static constexpr const char* ShowFullScreenAd = "ShowFullScreenAd";
    static constexpr const char* ShowRewardedVideoAd = "ShowRewardedVideoAd";
    static constexpr const char* ShowInterstitialAd = "ShowInterstitialAd";
    static constexpr const char* ShowInterstitialAd2 = "ShowInterstitialAd2";
    static constexpr const char* ShowAutoNative = "ShowAutoNative";
    static constexpr const char* ShowInterstitialVideoAd = "ShowInterstitialVideoAd";
    static constexpr const char* ShowBannerAd = "ShowBannerAd";
    static constexpr const char* MoreWonderful = "MoreWonderful";
    // The host calls its contact page differently from the operation.
    static constexpr const char* ContactCustomerService = "ShowContact";
    static constexpr const char* PrivacyPolicy = "PrivacyPolicy";
    static constexpr const char* CleanPackageData = "CleanPackageData";
    // Asked for as an integer; 1 and 2 map to a language.
    static constexpr const char* GetAppLanguage = "GetAppLanguage";
    static constexpr const char* Quit = "Quit";
};

}  // namespace services
