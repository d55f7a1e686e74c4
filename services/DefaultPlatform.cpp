/*
 * Turns platform operations into calls by name on the host activity, fetched anew for each call.
 * Operations that need no result go through Forward, while those that need a number or a string
 * call the host directly and convert its answer. A std::exception from the host ends here, so
 * callers get a plain result and need no try block. Quit can finish without the host, depending on
 * what AllowDrennQuit answers.
 */
#include "services/DefaultPlatform.h"

#include <exception>
#include <string>

#include "services/Application.h"
#include "services/HostActivity.h"
#include "services/HostMethods.h"
#include "services/SdkLog.h"

namespace services {
namespace {
void LogFailure(const char* method, const std::exception& e) {
    SdkLog::Log(std::string("host call ") + method + " failed: " + e.what());
}
}  // namespace

// True means that the host call returned without throwing; it does not say that an ad was shown or
// a page opened.
bool DefaultPlatform::Forward(const char* method, const PlatformArgs& args) {
    try {
        HostActivity::Current()->Call(method, args);
        return true;
    } catch (const std::exception& e) {
        LogFailure(method, e);
        return false;
    }
}

bool DefaultPlatform::AllowDrennQuit() {
    // Checked before the call because a NoHost throws, and the catch below would turn that into
    // false and keep a desktop build from quitting by itself.
    if (!HostActivity::IsAttached()) return true;
    try {
        // The host answers 0 for yes: 0 gives true, while 1 or another number gives false.
        return HostActivity::Current()->CallInt(HostMethods::AllowDrennQuit, {}) == 0;
    } catch (const std::exception& e) {
        LogFailure(HostMethods::AllowDrennQuit, e);
        return false;
    }
}

int32_t DefaultPlatform::GetAppType(const PlatformArgs&) {
    try {
        auto text = HostActivity::Current()->CallString(HostMethods::GetAppType, {});
        // stoi reads a leading number, so "12abc" gives 12. Text without a number, or one too
        // large for int, throws and ends as 0 below; a null string gives 0 without a log line.
        return text ? std::stoi(*text) : 0;
    } catch (const std::exception& e) {
        LogFailure(HostMethods::GetAppType, e);
        return 0;
    }
}

Language DefaultPlatform::GetAppLanguage(const PlatformArgs& args) {
    try {
        int value = HostActivity::Current()->CallInt(HostMethods::GetAppLanguage, args);
        // Only 1 and 2 are cast, so an answer such as 7 becomes Unspecified and not an enum value
        // without a name.
        return value == 1 || value == 2 ? Language(value) : Language::Unspecified;
    } catch (const std::exception& e) {
        LogFailure(HostMethods::GetAppLanguage, e);
        return Language::Unspecified;
    }
}

bool DefaultPlatform::Quit(const PlatformArgs& args) {
    // When an attached host answers 1, or its answer fails, the application's quit flag stays as
    // it is and the host is asked to quit instead.
    if (AllowDrennQuit()) {
        Application::Quit();
        return true;
    }
    return Forward(HostMethods::Quit, args);
}

bool DefaultPlatform::ShowBannerAd(const PlatformArgs& a) {
    return Forward(HostMethods::ShowBannerAd, a);
}
bool DefaultPlatform::ShowFullScreenAd(const PlatformArgs& a) {
    return Forward(HostMethods::ShowFullScreenAd, a);
}
bool DefaultPlatform::ShowInterstitialAd(const PlatformArgs& a) {
    return Forward(HostMethods::ShowInterstitialAd, a);
}
bool DefaultPlatform::ShowInterstitialAd2(const PlatformArgs& a) {
    return Forward(HostMethods::ShowInterstitialAd2, a);
}
bool DefaultPlatform::ShowOpenReward(const PlatformArgs& a) {
    return Forward(HostMethods::ShowOpenReward, a);
}
bool DefaultPlatform::BaoXiang(const PlatformArgs& a) {
    return Forward(HostMethods::BaoXiang, a);
}
bool DefaultPlatform::ShowAutoNative(const PlatformArgs& a) {
    return Forward(HostMethods::ShowAutoNative, a);
}
bool DefaultPlatform::ShowInterstitialVideoAd(const PlatformArgs& a) {
    return Forward(HostMethods::ShowInterstitialVideoAd, a);
}
bool DefaultPlatform::ShowRewardedVideoAd(const PlatformArgs& a) {
    return Forward(HostMethods::ShowRewardedVideoAd, a);
}
bool DefaultPlatform::MoreWonderful(const PlatformArgs& a) {
    return Forward(HostMethods::MoreWonderful, a);
}
bool DefaultPlatform::ContactCustomerService(const PlatformArgs& a) {
    return Forward(HostMethods::ContactCustomerService, a);
}
bool DefaultPlatform::PrivacyPolicy(const PlatformArgs& a) {
    return Forward(HostMethods::PrivacyPolicy, a);
}
bool DefaultPlatform::CleanPackageData(const PlatformArgs& a) {
    return Forward(HostMethods::CleanPackageData, a);
}

}  // namespace services
