/*
 * Routes the ad SDK's platform operations to one of two destinations. The Call overloads invoke a
 * host activity method and turn an exception into a log entry plus a neutral result: false, 0 or
 * null. CallHarmony raises an event on the harmonyMessages channel under a fixed message name. The
 * only state kept here is the app type, which GetAppType refreshes early in the run and Quit does
 * not touch.
 */
#include "platform/PlatformHarmony.h"

#include "engine/core/EngineServices.h"

#include <charconv>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "services/Application.h"
#include "services/HostActivity.h"
#include "services/HostMethods.h"
#include "services/SdkLog.h"

namespace game {

using services::HostMethods;
using services::PlatformArgs;

namespace {
// Decimal 32-bit integer, surrounding blanks and a sign allowed.
std::optional<int32_t> ParseInt32(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    // After a plus a digit must follow, otherwise "+-5" would pass, since from_chars accepts the
    // minus itself.
    if (text.empty() || (plus && (text.front() < '0' || text.front() > '9'))) return std::nullopt;
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects out-of-range numbers and trailing text such as "7a".
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The app may run 30 s of real time before the app type it reads from the host is final.
constexpr float kAppTypeWindowSeconds = 30.0f;
}  // namespace

engine::Event<const std::string&, const PlatformArgs&>& PlatformHarmony::harmonyMessages() {
    // Wrapped in a type of its own: a bare event slot would be shared with any other.
    struct Messages {
        engine::Event<const std::string&, const PlatformArgs&> event;
    };
    return engine::EngineServices::Current().Get<Messages>().event;
}

// Each argument is followed by a semicolon, so a and b read as "a;b;"; an empty list gets a fixed
// word instead.
std::string PlatformHarmony::GetArgsStr(const PlatformArgs& args) {
    if (args.empty()) return "空";
    std::string out;
    for (auto& a : args) out += a.AsString() + ";";
    return out;
}

void PlatformHarmony::LogFailure(const std::string& method, const PlatformArgs& args,
                                 const std::exception& e) {
    services::SdkLog::Log("调用Android层参数为【" + GetArgsStr(args) + "】的方法【" + method +
                          "】时发生错误：" + e.what());
}

// True means only that the host call did not throw.
bool PlatformHarmony::Call(const std::string& method, const PlatformArgs& args) {
    try {
        services::HostActivity::Current()->Call(method, args);
        return true;
    } catch (const std::exception& e) {
        LogFailure(method, args, e);
        return false;
    }
}

// A returned 0 can be the host's own answer or a failed call; only the log tells them apart.
template <>
int PlatformHarmony::Call<int>(const std::string& method, const PlatformArgs& args) {
    try {
        return services::HostActivity::Current()->CallInt(method, args);
    } catch (const std::exception& e) {
        LogFailure(method, args, e);
        return 0;
    }
}

// Null can likewise stand for a failure, so callers must check before reading the text.
template <>
std::optional<std::string> PlatformHarmony::Call<std::optional<std::string>>(const std::string& method,
                                                                             const PlatformArgs& args) {
    try {
        return services::HostActivity::Current()->CallString(method, args);
    } catch (const std::exception& e) {
        LogFailure(method, args, e);
        return std::nullopt;
    }
}

// Returns true whether or not anyone listens. Unlike Call it catches nothing, so a listener's
// exception is not handled here.
bool PlatformHarmony::CallHarmony(const std::string& methodName, const PlatformArgs& args) {
    harmonyMessages().Invoke(methodName, args);
    return true;
}

// The host answers 0 for yes. A failed call also yields 0, so it too lets the app quit directly.
bool PlatformHarmony::AllowDrennQuit() {
    int r = Call<int>(HostMethods::AllowDrennQuit);
    engine::Log::Info(fmt::format("引擎是否可以直接退出：{0}，返回值：{1}", r == 0 ? "True" : "False", r));
    return r == 0;
}

// Up to and including 30 s each call asks the host again, and a missing or unreadable answer
// resets the value to 0. Later calls return the last stored value without asking: if the host said
// "3" at 29 s, the result stays 3.
int32_t PlatformHarmony::GetAppType(const PlatformArgs&) {
    if (engine::Time::realtimeSinceStartup() > kAppTypeWindowSeconds) return m_AppType;
    auto text = Call<std::optional<std::string>>(HostMethods::GetAppType);
    auto parsed = text ? ParseInt32(*text) : std::nullopt;
    m_AppType = parsed.value_or(0);
    return m_AppType;
}

// Other codes, including the 0 of a failed call, give Unspecified.
services::Language PlatformHarmony::GetAppLanguage(const PlatformArgs& args) {
    int value = Call<int>(HostMethods::GetAppLanguage, args);
    switch (value) {
        case 1:
            return services::Language::ChineseSimplified;
        case 2:
            return services::Language::English;
        default:
            return services::Language::Unspecified;
    }
}

// The host is asked first. If it allows a direct quit, the application quits and the arguments are
// never looked at, so the type check below applies only when the host handles the quit itself.
bool PlatformHarmony::Quit(const PlatformArgs& args) {
    if (AllowDrennQuit()) {
        services::Application::Quit();
        return true;
    }
    // Without arguments the host's Quit is called with none; otherwise only the first is used.
    if (args.empty()) return Call(HostMethods::Quit);
    // The host's Quit takes one 32-bit integer; anything else is the caller's error.
    const int* code = std::get_if<int>(&args.front().storage());
    if (!code)
        throw engine::InvalidCastException("Quit takes a 32-bit integer, not " + args.front().AsString());
    return Call(HostMethods::Quit, {engine::Value(*code)});
}

// The message carries exactly one value: the first argument converted to text, or an empty Value
// when there is none. Further arguments are dropped.
bool PlatformHarmony::ShowRewardedVideoAd(const PlatformArgs& args) {
    engine::Value first = args.empty() ? engine::Value() : engine::Value(args.front().AsString());
    return CallHarmony("GameVideo", {first});
}

bool PlatformHarmony::ShowBannerAd(const PlatformArgs& a) {
    return Call(HostMethods::ShowBannerAd, a);
}
bool PlatformHarmony::ShowFullScreenAd(const PlatformArgs& a) {
    return Call(HostMethods::ShowFullScreenAd, a);
}
bool PlatformHarmony::ShowInterstitialAd(const PlatformArgs& a) {
    return CallHarmony("ChaPing", a);
}
// Sends the same message as ShowInterstitialAd, so a listener cannot tell the two apart by name.
bool PlatformHarmony::ShowInterstitialAd2(const PlatformArgs& a) {
    return CallHarmony("ChaPing", a);
}
bool PlatformHarmony::ShowOpenReward(const PlatformArgs& a) {
    return CallHarmony("StartGame", a);
}
bool PlatformHarmony::BaoXiang(const PlatformArgs& a) {
    return Call(HostMethods::BaoXiang, a);
}
bool PlatformHarmony::ShowAutoNative(const PlatformArgs& a) {
    return Call(HostMethods::ShowAutoNative, a);
}
bool PlatformHarmony::ShowInterstitialVideoAd(const PlatformArgs& a) {
    return Call(HostMethods::ShowInterstitialVideoAd, a);
}
bool PlatformHarmony::MoreWonderful(const PlatformArgs& a) {
    return Call(HostMethods::MoreWonderful, a);
}
bool PlatformHarmony::ContactCustomerService(const PlatformArgs& a) {
    return Call(HostMethods::ContactCustomerService, a);
}
// Goes over the channel rather than to the host activity, so its result is true even with no
// listener.
bool PlatformHarmony::PrivacyPolicy(const PlatformArgs& a) {
    return CallHarmony("YinSi", a);
}
bool PlatformHarmony::CleanPackageData(const PlatformArgs& a) {
    return CallHarmony("SetZhuXiao", a);
}

}  // namespace game
