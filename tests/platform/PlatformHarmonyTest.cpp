/*
 * Pins down which way PlatformHarmony sends each operation: to a method of the current host, to
 * the HarmonyOS message event, or to the engine's own quit. Tables of operations and expected
 * targets cover the simple forwarders, and separate tests cover those that convert, store or drop
 * arguments and answers. Host failures come back as false, zero or Unspecified instead of an
 * exception. The recording host and the message list are checked against each other, so a call on
 * the wrong route is noticed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/core/Exceptions.h"
#include "platform/PlatformHarmony.h"
#include "services/NoHost.h"

using game::PlatformHarmony;
using services::Language;
using services::PlatformArgs;
using services::RecordingHost;

namespace {

using Op = std::function<bool(PlatformHarmony&, const PlatformArgs&)>;

// One table row. The call receives the platform object as a parameter because the tables know
// nothing of the fixture that owns it.
struct Routed {
    const char* operation;
    Op call;
    const char* target;  // host method or HarmonyOS channel message
};

// Turns arguments into text so that lists of mixed types can be compared. A missing value becomes
// "<null>", which keeps it apart from an empty string.
std::vector<std::string> Texts(const PlatformArgs& args) {
    std::vector<std::string> out;
    for (auto& a : args) out.push_back(a.IsNone() ? "<null>" : a.AsString());
    return out;
}

class PlatformHarmonyTest : public PlatformTest {
protected:
    PlatformHarmonyTest() {
        token = PlatformHarmony::harmonyMessages().Subscribe(
            [this](const std::string& method, const PlatformArgs& args) {
                harmony.push_back({method, Texts(args)});
            });
    }
    // The handler captures this fixture and the event is static, so it must be removed before the
    // message list goes away.
    ~PlatformHarmonyTest() override { PlatformHarmony::harmonyMessages().Unsubscribe(token); }

    struct Message {
        std::string method;
        std::vector<std::string> args;
        // Lets whole vectors of messages be compared in one EXPECT_EQ, covering order, names and
        // arguments together.
        bool operator==(const Message&) const = default;
    };
    std::vector<Message> harmony;
    engine::EventToken token = 0;
    // A separate object for each test, not the one the SDK holds, so an app type stored by one
    // test cannot reach another.
    PlatformHarmony platform;
};

}  // namespace

// The operation and the host method share a name except for ContactCustomerService, which calls
// ShowContact.
TEST_F(PlatformHarmonyTest, ActivityOperationsCallTheirHostMethodWithTheArgumentsUnchanged) {
    const std::vector<Routed> cases = {
        {"ShowBannerAd", [](PlatformHarmony& p, const PlatformArgs& a) { return p.ShowBannerAd(a); },
         "ShowBannerAd"},
        {"ShowFullScreenAd", [](PlatformHarmony& p, const PlatformArgs& a) { return p.ShowFullScreenAd(a); },
         "ShowFullScreenAd"},
        {"BaoXiang", [](PlatformHarmony& p, const PlatformArgs& a) { return p.BaoXiang(a); }, "BaoXiang"},
        {"ShowAutoNative", [](PlatformHarmony& p, const PlatformArgs& a) { return p.ShowAutoNative(a); },
         "ShowAutoNative"},
        {"ShowInterstitialVideoAd",
         [](PlatformHarmony& p, const PlatformArgs& a) { return p.ShowInterstitialVideoAd(a); },
         "ShowInterstitialVideoAd"},
        {"MoreWonderful", [](PlatformHarmony& p, const PlatformArgs& a) { return p.MoreWonderful(a); },
         "MoreWonderful"},
        {"ContactCustomerService",
         [](PlatformHarmony& p, const PlatformArgs& a) { return p.ContactCustomerService(a); },
         "ShowContact"},
    };
    const PlatformArgs args{engine::Value(7), engine::Value("x"), engine::Value(true)};
    for (auto& c : cases) {
        SCOPED_TRACE(c.operation);
        host->ClearCalls();
        EXPECT_TRUE(c.call(platform, args));
        ASSERT_EQ(host->Calls().size(), 1u);
        EXPECT_EQ(host->Calls()[0].kind, RecordingHost::Kind::Void);
        EXPECT_EQ(host->Calls()[0].method, c.target);
        EXPECT_EQ(Texts(host->Calls()[0].args), (std::vector<std::string>{"7", "x", "True"}));

        // Repeats the call with the host method failing. The result turns false and one line is
        // logged, with a semicolon after every argument including the last: "7;x;True;". The
        // targets in the table are all different, so a failure set for one row does not disturb
        // the next.
        host->Fail(c.target, "boom");
        log.Clear();
        EXPECT_FALSE(c.call(platform, args));
        EXPECT_EQ(log.Texts(),
                  (std::vector<std::string>{std::string("调用Android层参数为【7;x;True;】的方法【") +
                                            c.target + "】时发生错误：boom"}));
    }
    EXPECT_TRUE(harmony.empty());
}

TEST_F(PlatformHarmonyTest, HarmonyChannelOperationsSucceedWithoutReachingTheHost) {
    // Both interstitial operations send ChaPing, so a subscriber cannot tell them apart by the
    // message name.
    const std::vector<Routed> cases = {
        {"ShowInterstitialAd",
         [](PlatformHarmony& p, const PlatformArgs& a) { return p.ShowInterstitialAd(a); }, "ChaPing"},
        {"ShowInterstitialAd2",
         [](PlatformHarmony& p, const PlatformArgs& a) { return p.ShowInterstitialAd2(a); }, "ChaPing"},
        {"ShowOpenReward", [](PlatformHarmony& p, const PlatformArgs& a) { return p.ShowOpenReward(a); },
         "StartGame"},
        {"PrivacyPolicy", [](PlatformHarmony& p, const PlatformArgs& a) { return p.PrivacyPolicy(a); },
         "YinSi"},
        {"CleanPackageData", [](PlatformHarmony& p, const PlatformArgs& a) { return p.CleanPackageData(a); },
         "SetZhuXiao"},
    };
    // Taking the host away up front shows that these operations return true without one and log no
    // failure.
    services::HostActivity::SetCurrent(nullptr);  // even without a host
    for (auto& c : cases) {
        SCOPED_TRACE(c.operation);
        harmony.clear();
        EXPECT_TRUE(c.call(platform, {engine::Value(3), engine::Value("a")}));
        EXPECT_EQ(harmony, (std::vector<Message>{{c.target, {"3", "a"}}}));
    }
    EXPECT_TRUE(log.Texts().empty());
}

// The number 42 travels as the text "42" and the second argument is dropped. An empty list still
// sends one argument, a null, so subscribers can count on exactly one being present.
TEST_F(PlatformHarmonyTest, RewardedVideoSendsTheFirstArgumentAsTextOrNull) {
    EXPECT_TRUE(platform.ShowRewardedVideoAd({engine::Value(42), engine::Value("dropped")}));
    EXPECT_TRUE(platform.ShowRewardedVideoAd({}));
    EXPECT_EQ(harmony, (std::vector<Message>{{"GameVideo", {"42"}}, {"GameVideo", {"<null>"}}}));
    EXPECT_TRUE(host->Calls().empty());
}

// An empty argument list is written as 空 in the failure line, not left blank.
TEST_F(PlatformHarmonyTest, WithoutAHostCallsFailAndLogTheEmptyArgumentList) {
    services::HostActivity::SetCurrent(nullptr);
    EXPECT_FALSE(platform.BaoXiang({}));
    EXPECT_EQ(
        log.Texts(),
        (std::vector<std::string>{std::string("调用Android层参数为【空】的方法【BaoXiang】时发生错误：") +
                                  services::NoHost::kMessage}));
}

TEST_F(PlatformHarmonyTest, AppTypeIsAskedWithinThirtySecondsThenFinal) {
    struct Case {
        const char* name;
        std::optional<std::string> early, late;
        int expected;
    };
    // The late answer always differs from the expected value, so asking the host again would show.
    // Text with blanks and a plus sign still parses, " +8 " giving 8, while "abc" and a null
    // string give 0, and that 0 is just as final as a real type.
    const std::vector<Case> cases = {
        {"number", "12", "5", 12},
        {"blanks and sign", " +8 ", "5", 8},
        {"not a number", "abc", "9", 0},
        {"null string", std::nullopt, "9", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto runtime = std::make_unique<engine::Runtime>();
        PlatformHarmony fresh;
        host->ClearCalls();
        host->AnswerString("GetAppType", c.early);
        // The steps lie on either side of the thirty-second limit: the first question comes at 29
        // seconds, the second at 31. The argument passed in is not forwarded to the host.
        runtime->AdvanceRealTime(29.0);
        EXPECT_EQ(fresh.GetAppType({engine::Value("ignored")}), c.expected);
        ASSERT_EQ(host->Calls().size(), 1u);
        EXPECT_TRUE(host->Calls()[0].args.empty());

        host->AnswerString("GetAppType", c.late);
        runtime->AdvanceRealTime(2.0);
        EXPECT_EQ(fresh.GetAppType({}), c.expected);
        EXPECT_EQ(host->Calls().size(), 1u);  // not asked again
    }
}

// Inside the time window the host is asked on every call, so the failure overwrites the 4 learned
// a moment earlier. After the window closes the 0 stays; the older good answer does not come back.
TEST_F(PlatformHarmonyTest, AFailedAppTypeCallStoresZero) {
    host->AnswerString("GetAppType", "4");
    EXPECT_EQ(platform.GetAppType({}), 4);
    host->Fail("GetAppType", "gone");
    EXPECT_EQ(platform.GetAppType({}), 0);
    rt->AdvanceRealTime(31.0);
    EXPECT_EQ(platform.GetAppType({}), 0);
}

TEST_F(PlatformHarmonyTest, AppLanguageAcceptsOnlyDefinedValues) {
    // Numbers without a defined language, such as 5 and -1, become Unspecified instead of being
    // cast to a value the enum lacks.
    const std::vector<std::pair<int, Language>> cases = {
        {0, Language::Unspecified}, {1, Language::ChineseSimplified}, {2, Language::English},
        {5, Language::Unspecified}, {-1, Language::Unspecified},
    };
    for (auto [answer, expected] : cases) {
        SCOPED_TRACE(answer);
        host->AnswerInt("GetAppLanguage", answer);
        EXPECT_EQ(platform.GetAppLanguage({}), expected);
    }
    host->ClearCalls();
    // Arguments do reach the host here, unlike with GetAppType.
    platform.GetAppLanguage({engine::Value("zh")});
    EXPECT_EQ(Texts(host->Calls().at(0).args), (std::vector<std::string>{"zh"}));
    host->Fail("GetAppLanguage", "no");
    EXPECT_EQ(platform.GetAppLanguage({}), Language::Unspecified);
}

TEST_F(PlatformHarmonyTest, QuitGoesThroughTheEngineWhenTheHostAllowsIt) {
    // An answer of 0 means the engine may quit by itself. The argument 3 then plays no part and
    // the host's Quit is never called.
    host->AnswerInt("AllowDrennQuit", 0);
    EXPECT_TRUE(platform.Quit({engine::Value(3)}));
    EXPECT_TRUE(services::Application::IsQuitRequested());
    EXPECT_EQ(host->CountOf("Quit"), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Plain, "引擎是否可以直接退出：True，返回值：0"));
}

TEST_F(PlatformHarmonyTest, QuitAsksTheHostWhenTheEngineMayNotQuit) {
    // An answer of 1 forbids the engine to quit, so the request goes to the host and the engine's
    // quit flag stays clear.
    host->AnswerInt("AllowDrennQuit", 1);
    EXPECT_FALSE(platform.AllowDrennQuit());
    EXPECT_TRUE(platform.Quit({}));
    EXPECT_TRUE(platform.Quit({engine::Value(3), engine::Value("extra")}));
    EXPECT_FALSE(services::Application::IsQuitRequested());
    std::vector<std::vector<std::string>> quits;
    // The host also records the AllowDrennQuit questions, so the Quit calls are picked out first.
    // An empty list is passed on as empty, and from two arguments just the first is kept.
    for (auto& c : host->Calls())
        if (c.method == "Quit") quits.push_back(Texts(c.args));
    EXPECT_EQ(quits, (std::vector<std::vector<std::string>>{{}, {"3"}}));
    // The exit code must really be a number: the text "3" is not converted, and the exception
    // reaches the caller.
    EXPECT_THROW(platform.Quit({engine::Value("3")}), engine::InvalidCastException);
}

// With nobody to ask, quitting counts as allowed, so the player is not left in a game that cannot
// close.
TEST_F(PlatformHarmonyTest, WithoutAHostTheEngineQuitsItself) {
    services::HostActivity::SetCurrent(nullptr);
    EXPECT_TRUE(platform.Quit({}));
    EXPECT_TRUE(services::Application::IsQuitRequested());
}
