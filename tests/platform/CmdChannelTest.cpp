/*
 * Drives the text command channel from message to effect. A message sent to the Receiver method of
 * the AutoAdSettings object is split into lines, and each line is a command name followed by
 * space-separated arguments. The effects are read back from the settings component, the ad SDK,
 * the eye-rest panel and the log, and one refresh event follows a message. The last two tests do
 * without the fixture: one needs a screen size in place before the component exists, the other
 * builds a command registry from its own classes.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "platform/AutoAdSettings.h"
#include "platform/CmdManager.h"
#include "platform/PlatformHarmony.h"
#include "platform/SetPlatform.h"
#include "services/DefaultPlatform.h"

using game::AutoAdSettings;
using game::CmdManager;
using services::AdSdk;
using services::AppPlatform;
using services::GamePlatform;

namespace {

class CmdChannelTest : public PlatformTest {
protected:
    // Creating the component and running the first frame already log and change the platform. The
    // log and the refresh counter are therefore cleared last, so that a test sees just what its
    // own messages cause.
    CmdChannelTest() {
        refreshToken = AutoAdSettings::OnRefresh.Subscribe([this] { ++refreshes; });
        auto* go = engine::GameObject::Create("settings");
        settings = go->AddComponent<AutoAdSettings>();
        rt->RunFrames(1);  // the first frame sends the scene's platform
        log.Clear();
        refreshes = 0;
    }
    // The event is static and its handler captures this fixture, so leaving it subscribed would
    // let a later refresh write into a destroyed object.
    ~CmdChannelTest() override { AutoAdSettings::OnRefresh.Unsubscribe(refreshToken); }

    // The lookup uses the name AutoAdSettings although the constructor created the object as
    // "settings", so it also depends on the component renaming its object. A failed ASSERT leaves
    // this helper but not the calling test, which carries on.
    void Send(const std::string& text) {
        engine::GameObject* target = engine::GameObject::Find("AutoAdSettings");
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->SendMessage("Receiver", text));
    }

    AutoAdSettings* settings = nullptr;
    int refreshes = 0;
    engine::EventToken refreshToken = 0;
};

}  // namespace

TEST_F(CmdChannelTest, StartUpSendsTheScenePlatformAndPicksTheHarmonyPlatformObject) {
    EXPECT_EQ(settings->gameObject()->name(), "AutoAdSettings");
    EXPECT_EQ(settings->gameObject()->scene(), &rt->scenes().persistentScene());
    EXPECT_EQ(AdSdk::currentAppPlatform(), AppPlatform::Harmony);
    EXPECT_EQ(AdSdk::currentGamePlatformType(), GamePlatform::Harmony);
    // The platform type alone could be right while the SDK still held another object, so the
    // concrete class is checked as well.
    EXPECT_NE(dynamic_cast<game::PlatformHarmony*>(&AdSdk::platform()), nullptr);
}

// Names are compared in the order the registry is walked, here alphabetical. A new command has to
// be entered in this list at its sorted place.
TEST_F(CmdChannelTest, TheRegistryHoldsExactlyTheFourCommands) {
    std::vector<std::string> names;
    for (auto& [name, executor] : CmdManager::Executors()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"EyePanel", "Reward", "SetOrientation", "SetPlatform"}));
}

TEST_F(CmdChannelTest, LinesRunInOrderAndRefreshIsRaisedOncePerMessage) {
    std::vector<std::string> seen;
    // The handler notes the reward setting at the moment of each platform change. "Hw before
    // reward" followed by "Harmony after reward" can come about only if the Reward line ran
    // between the two SetPlatform lines. The message mixes \n and \r\n, and both must end a line.
    auto token = game::SetPlatform::OnPlatformChanged.Subscribe([&](GamePlatform p) {
        seen.push_back(services::ToString(p) +
                       (AdSdk::simulateReward() ? " after reward" : " before reward"));
    });
    Send("SetPlatform Hw\nReward True\r\nSetPlatform Harmony");
    game::SetPlatform::OnPlatformChanged.Unsubscribe(token);
    EXPECT_EQ(seen, (std::vector<std::string>{"Hw before reward", "Harmony after reward"}));
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

// Empty lines are skipped without an error, yet the refresh belongs to the message and not to its
// lines, so it is still raised.
TEST_F(CmdChannelTest, AMessageWithoutLinesStillRefreshes) {
    Send("\n\n");
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(CmdChannelTest, PlatformNamesAndNumbersPickTheSdkPlatform) {
    Send("SetPlatform Vivo");
    EXPECT_EQ(settings->platform, GamePlatform::Vivo);
    EXPECT_EQ(AdSdk::currentAppPlatform(), AppPlatform::Android);
    EXPECT_EQ(AdSdk::currentGamePlatformType(), GamePlatform::Vivo);
    EXPECT_NE(dynamic_cast<services::DefaultPlatform*>(&AdSdk::platform()), nullptr);

    // A number is accepted in place of a name: 108 selects the same platform as "Harmony".
    Send("SetPlatform 108");
    EXPECT_EQ(settings->platform, GamePlatform::Harmony);
    EXPECT_EQ(AdSdk::currentAppPlatform(), AppPlatform::Harmony);
    EXPECT_NE(dynamic_cast<game::PlatformHarmony*>(&AdSdk::platform()), nullptr);

    // Without an argument the command reports the current platform and changes nothing. As this is
    // the single log text of the test, the two successful changes before it were silent.
    Send("SetPlatform");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Current Platform:Harmony"}));
}

// The stored app type lives in the platform object. The clock is moved past the thirty seconds in
// which the host is asked, and then two messages trigger refreshes. A platform object built anew
// by either of them would start without the stored 6.
TEST_F(CmdChannelTest, TheAppTypeLearnedEarlySurvivesTheRefreshOfLaterMessages) {
    host->AnswerString("GetAppType", "6");
    EXPECT_EQ(AdSdk::platform().GetAppType({}), 6);
    rt->AdvanceRealTime(31.0);
    Send("SetOrientation 0");
    Send("SetPlatform Harmony");
    EXPECT_EQ(AdSdk::platform().GetAppType({}), 6);
}

TEST_F(CmdChannelTest, BadLinesAreLoggedAndChangeNothing) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Command and platform names are case-sensitive, so "harmony" and "reward" fail. The doubled
    // space ends in the same CmdException as a surplus argument, and 7.5 fails because the
    // orientation must be a whole number.
    const std::vector<Case> cases = {
        {"SetPlatform harmony", "ArgumentException: Requested value 'harmony' was not found."},
        {"SetPlatform  Harmony", "CmdException"},
        {"Reward True False", "CmdException"},
        {"Reward yes", "FormatException: String 'yes' was not recognized as a valid Boolean."},
        {"SetOrientation 7.5", "FormatException: The input string '7.5' was not in a correct format."},
        {"Unknown", "KeyNotFoundException: The given key 'Unknown' was not present in the dictionary."},
        {"reward True", "KeyNotFoundException: The given key 'reward' was not present in the dictionary."},
    };
    // Known starting values, the same pair that "Reward False" would set. A bad Reward line
    // wrongly taken as true would flip both and be noticed below.
    AdSdk::SetSimulateReward(false);
    AdSdk::SetRewardBadge(true);
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        log.Clear();
        Send(c.line);
        // The error repeats the offending line unchanged, then a line break and a space, then the
        // exception text.
        EXPECT_EQ(log.Texts(engine::LogLevel::Error),
                  (std::vector<std::string>{std::string("Invalid token : ") + c.line + "\n " + c.error}));
        EXPECT_EQ(settings->platform, GamePlatform::Harmony);
        EXPECT_EQ(settings->orientation, int(game::Ori::Portrait));
        EXPECT_FALSE(AdSdk::simulateReward());
        EXPECT_TRUE(AdSdk::rewardBadge());
    }
}

TEST_F(CmdChannelTest, AFailingLineDoesNotStopTheRest) {
    Send("Nope\nSetOrientation 3");
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_EQ(settings->orientation, 3);
}

// One argument sets two SDK switches to opposite values. Boolean text is accepted in any casing,
// as "tRUE" shows, unlike command names. The bare "Reward" runs while simulation is still on, so
// its report starts with True; the lines that set a value log nothing.
TEST_F(CmdChannelTest, RewardSwitchesSimulationAndBadgeOppositeWays) {
    Send("Reward True");
    EXPECT_TRUE(AdSdk::simulateReward());
    EXPECT_FALSE(AdSdk::rewardBadge());
    Send("Reward");
    Send("Reward False");
    EXPECT_FALSE(AdSdk::simulateReward());
    EXPECT_TRUE(AdSdk::rewardBadge());
    Send("Reward tRUE");
    EXPECT_TRUE(AdSdk::simulateReward());
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"True\nTrue 表示直接发放奖励，无激励角标;False 反之"}));
}

TEST_F(CmdChannelTest, OrientationIsStoredUncheckedAndEyePanelFollowsTheHost) {
    // Setting and querying share one message, so the answers "7" and "True" also prove that a
    // query sees the lines before it. The panel is off at the start of the test, and "TRUE" is
    // reported back as "True".
    Send("SetOrientation 7\nSetOrientation\nEyePanel TRUE\nEyePanel");
    EXPECT_EQ(settings->orientation, 7);
    EXPECT_EQ(settings->Orientation(), 7);
    EXPECT_TRUE(services::EyeRestPanel::enabled());
    EXPECT_TRUE(settings->EyePanelActive());
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"7", "True"}));
}

// No frame runs before the checks, so the surplus component must be gone as soon as AddComponent
// returns. Its object survives and keeps its name, which means the rename is not applied to the
// losing component.
TEST_F(CmdChannelTest, ASecondSettingsComponentRemovesOnlyItself) {
    auto* other = engine::GameObject::Create("other");
    auto* second = other->AddComponent<AutoAdSettings>();
    EXPECT_FALSE(second->IsAlive());
    EXPECT_TRUE(other->IsAlive());
    EXPECT_EQ(other->name(), "other");
    EXPECT_EQ(AutoAdSettings::Instance(), settings);
}

TEST_F(CmdChannelTest, CommandsNeedingTheSettingsFailWithoutThem) {
    engine::Destroy(settings);
    // Execute is called directly because Send goes through the settings component that was just
    // destroyed. SetOrientation writes to that component and logs a null reference, while EyePanel
    // sets the panel service itself and still works, hence a single error.
    CmdManager::Execute("SetOrientation 3");
    CmdManager::Execute("EyePanel True");
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              (std::vector<std::string>{
                  "Invalid token : SetOrientation 3\n NullReferenceException: Object reference not "
                  "set to an instance of an object."}));
    EXPECT_TRUE(services::EyeRestPanel::enabled());
}

// Landscape needs a width greater than the height: 960 by 540 qualifies, 540 by 960 does not, and
// the square 600 by 600 counts as portrait.
TEST(AutoAdSettingsOrientation, FollowsTheScreenShapeAndIsLoggedByName) {
    struct Case {
        int width, height;
        game::Ori expected;
        const char* logged;
    };
    for (auto c :
         {Case{540, 960, game::Ori::Portrait, "Portrait"}, Case{600, 600, game::Ori::Portrait, "Portrait"},
          Case{960, 540, game::Ori::Landscape, "Landscape"}}) {
        engine::LogCapture log;
        engine::Runtime rt;
        // The size must be reported before the component is added, since the orientation is read
        // right after AddComponent without running a frame.
        engine::Screen::ReportSize(c.width, c.height, false);
        auto* settings = engine::GameObject::Create("s")->AddComponent<AutoAdSettings>();
        EXPECT_EQ(settings->orientation, int(c.expected));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Plain, c.logged));
        // Undoes the reported size so that it does not carry over into the next case or a later
        // test.
        engine::Screen::Reset();
    }
}

namespace {
// Trace shared by the classes below. It is global because the factories build them without
// arguments, which leaves no way to hand them a test's local list.
std::vector<std::string> g_order;
struct FirstInit : game::ICmdInit {
    void Init() override { g_order.push_back("init"); }
};
struct BrokenInit : game::ICmdInit {
    void Init() override { throw std::runtime_error("init broke"); }
};
struct Echo : game::ICmdExecutor {
    // Recorded on construction, not in Execute, because the build test is about when executors are
    // created and never runs one.
    Echo() { g_order.push_back("executor"); }
    void Execute(const std::vector<std::string>&) override {}
};
}  // namespace

TEST(CmdManagerBuild, InitializersRunFirstAndFailingClassesAreLeftOut) {
    engine::LogCapture log;
    g_order.clear();
    game::CmdTypes types;
    types.initializers = {{"BrokenInit", [] { return std::make_unique<BrokenInit>(); }},
                          {"FirstInit", [] { return std::make_unique<FirstInit>(); }}};
    // Broken fails in its factory and the second Echo clashes with the first. Other comes after
    // both, so its presence in the registry proves that neither failure ends the build.
    types.executors = {
        {"Echo", [] { return std::make_unique<Echo>(); }},
        {"Broken", []() -> std::unique_ptr<game::ICmdExecutor> { throw std::runtime_error("no ctor"); }},
        {"Echo", [] { return std::make_unique<Echo>(); }},
        {"Other", [] { return std::make_unique<Echo>(); }}};
    auto registry = CmdManager::Build(types);
    // Three executors are constructed but two are kept: the duplicate Echo is created before its
    // name is found to be taken. The failing initializer leaves no entry and does not keep
    // FirstInit from running.
    EXPECT_EQ(g_order, (std::vector<std::string>{"init", "executor", "executor", "executor"}));
    std::vector<std::string> names;
    for (auto& [name, executor] : registry) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Echo", "Other"}));
    // The failures appear in the order they happen, initializers before executors. Three of the
    // four texts are at exception level; the opening line is not.
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "Init CmdManager", "init broke", "no ctor",
                  "ArgumentException: An item with the same key has already been added. Key: Echo"}));
    EXPECT_EQ(log.Texts(engine::LogLevel::Exception).size(), 3u);
}
