/*
 * Drives rewarded-video requests through the ad managers and checks which callbacks run, what is
 * logged and what is asked of the platform. A request registers its action under an event id with
 * NativeMessageReceiver and then asks for a video; Deliver on that id plays the part of the host's
 * report and runs the action. The fixture selects Harmony and collects the messages published
 * there, so a test can see whether a video was requested. The tests of the failure action use the
 * plain PlatformTest instead, where the host's platform call can be made to throw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/core/GameObject.h"
#include "platform/ADManager.h"
#include "platform/AdEventManager.h"
#include "platform/AdTotalManager.h"
#include "platform/PlatformHarmony.h"
#include "platform/RewardManager.h"

using game::AdEventManager;
using game::ADManager;
using game::RewardManager;
using services::NativeMessageReceiver;

namespace {

// PostReward and ShowRewardAD register under this one fixed id, so two requests compete for the
// same slot. Events from AcquireEvent get ids of their own.
const std::string kId = "3928572187421";
const std::string kRegistered =
    "<color=cyan>event:3928572187421 register <color=green>success</color></color>";
const std::string kUnregistered =
    "<color=magenta>event:3928572187421 unregister <color=green>success</color></color>";

class RewardFlowTest : public PlatformTest {
protected:
    RewardFlowTest() {
        UseAppPlatform(services::AppPlatform::Harmony);
        token = game::PlatformHarmony::harmonyMessages().Subscribe(
            [this](const std::string& method, const services::PlatformArgs& args) {
                // An entry is the method, a space and the first argument, such as "GameVideo
                // 3928572187421". A message without arguments leaves the trailing space.
                videos.push_back(method + " " + (args.empty() ? "" : args[0].AsString()));
            });
    }
    // The subscriber captures `this`; left subscribed, it would push into a destroyed `videos` on
    // the next message.
    ~RewardFlowTest() override { game::PlatformHarmony::harmonyMessages().Unsubscribe(token); }

    std::vector<std::string> videos;
    engine::EventToken token = 0;
};

}  // namespace

TEST_F(RewardFlowTest, ASecondRequestReplacesTheFirstAndOnlyItsActionRuns) {
    int first = 0, second = 0, failures = 0;
    ADManager::Instance::ShowRewardAD([&] { ++first; }, [&] { ++failures; });
    ADManager::Instance::ShowRewardAD([&] { ++second; }, [&] { ++failures; });
    // The second request has to free the shared id before it can register, hence the unregister
    // line between the two register lines.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{kRegistered, kUnregistered, kRegistered}));
    EXPECT_EQ(videos, (std::vector<std::string>{"GameVideo " + kId, "GameVideo " + kId}));
    EXPECT_EQ(first + second, 0);  // nothing is paid before the host reports

    EXPECT_TRUE(NativeMessageReceiver::Deliver(kId));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(NativeMessageReceiver::Deliver(kId));  // a second report pays again
    EXPECT_EQ(second, 2);
    EXPECT_EQ(failures, 0);
}

TEST_F(RewardFlowTest, ANullActionLogsNothingAndRequestsNoAd) {
    // The null check comes before the registration, so the id stays free as well.
    AdEventManager::PostReward(nullptr);
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_TRUE(videos.empty());
    EXPECT_TRUE(host->Calls().empty());
    EXPECT_FALSE(NativeMessageReceiver::Contains(kId));
}

TEST_F(RewardFlowTest, SimulatedRewardsPayAtOnceWithoutAnAd) {
    services::AdSdk::SetSimulateReward(true);
    int paid = 0, failures = 0;
    // With simulation on, the action runs inside this call; no Deliver is needed.
    ADManager::Instance::ShowRewardAD([&] { ++paid; }, [&] { ++failures; });
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(videos.empty());
}

TEST_F(RewardFlowTest, ARefusedRegistrationIsLoggedAndTheAdStillRequested) {
    int stale = 0, paid = 0;
    // Takes the id directly at the receiver, behind the manager's back, so that the manager's own
    // registration is refused.
    ASSERT_TRUE(NativeMessageReceiver::Register(kId, [&](const std::string&) { ++stale; }));
    AdEventManager::PostReward([&] { ++paid; });
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "<color=cyan>event:3928572187421 register <color=red>failure</color></color>"}));
    EXPECT_EQ(videos.size(), 1u);
    NativeMessageReceiver::Deliver(kId);
    // The report reaches the handler that held the id first: stale becomes 1 and the new action
    // does not run.
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(stale, 1);
}

TEST_F(RewardFlowTest, AcquiredEventsHaveTheirOwnIdUntilReleased) {
    int paid = 0;
    auto event = AdEventManager::AcquireEvent([&] { ++paid; });
    // The text form of a GUID: 32 digits and 4 dashes make 36 characters, the first dash after 8
    // digits, at index 8.
    EXPECT_EQ(event->EventId.size(), 36u);
    EXPECT_EQ(event->EventId[8], '-');
    EXPECT_NE(event->EventId, AdEventManager::AcquireEvent([] {})->EventId);
    // Acquiring registers the action but requests no video; that is left to the caller.
    EXPECT_TRUE(videos.empty());
    EXPECT_TRUE(NativeMessageReceiver::Deliver(event->EventId));
    EXPECT_EQ(paid, 1);

    // Drops the register lines, so the next check sees what Release alone logs.
    log.Clear();
    event->Release();
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"<color=magenta>event:" + event->EventId +
                                                     " unregister <color=green>success</color></color>"}));
    EXPECT_FALSE(NativeMessageReceiver::Deliver(event->EventId));
    log.Clear();
    AdEventManager::ReleaseEvent(event->EventId);  // no longer held: ignored
    AdEventManager::ReleaseEvent("unknown");
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(RewardFlowTest, OneLockedPersistentManagerFirstAmongItsSiblings) {
    // Another persistent root exists before the manager does. Index 0 below therefore shows that
    // the manager moves to the front, not merely that it was created first.
    engine::DontDestroyOnLoad(engine::GameObject::Create("earlier"));
    AdEventManager::PostReward([] {});
    AdEventManager::PostReward([] {});
    auto roots = rt->scenes().persistentScene().GetRootGameObjects();
    int managers = 0;
    // The comparison adds 1 for a matching name and 0 otherwise.
    for (auto* r : roots) managers += r->name() == "AdEventManager";
    EXPECT_EQ(managers, 1);
    ASSERT_TRUE(AdEventManager::instance);
    EXPECT_EQ(AdEventManager::instance->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(AdEventManager::instance->ExecutionOrder(), -1000);
}

TEST_F(RewardFlowTest, DisablingTheManagerReleasesEveryEventAndADestroyedOneIsReplaced) {
    auto event = AdEventManager::AcquireEvent([] {});
    AdEventManager::PostReward([] {});
    log.Clear();
    AdEventManager::instance->SetEnabled(false);
    // Two events were held, the acquired one and the posted one under kId, so disabling logs two
    // lines.
    EXPECT_EQ(log.Texts().size(), 2u);
    EXPECT_TRUE(AdEventManager::instance->events.empty());
    EXPECT_FALSE(NativeMessageReceiver::Contains(kId));
    EXPECT_FALSE(NativeMessageReceiver::Contains(event->EventId));

    engine::Destroy(AdEventManager::instance->gameObject());
    int paid = 0;
    // With the old manager destroyed, this post has to create another one and register kId with
    // it.
    AdEventManager::PostReward([&] { ++paid; });
    ASSERT_TRUE(AdEventManager::instance);
    NativeMessageReceiver::Deliver(kId);
    EXPECT_EQ(paid, 1);
}

namespace {
// A component whose Hit can be called by name: the method table maps the text "Hit" to the member
// function, and `received` keeps the arguments in order.
struct Target : engine::BehaviourT<Target> {
    std::vector<std::string> received;
    void Hit(std::string arg) { received.push_back(arg); }
    const engine::MethodTable* Methods() const override {
        // Static because the caller gets a pointer to it, which must stay valid after the return.
        static const engine::MethodTable t = engine::MethodTable().Add("Hit", &Target::Hit);
        return &t;
    }
};
}  // namespace

TEST_F(RewardFlowTest, NamedObjectRewardsMessageTheObjectWhenPaid) {
    auto* target = engine::GameObject::Create("Target")->AddComponent<Target>();
    ADManager::Instance::ShowRewardAD("Target", "Hit", std::string("p"), nullptr);
    EXPECT_TRUE(target->received.empty());
    NativeMessageReceiver::Deliver(kId);
    EXPECT_EQ(target->received, (std::vector<std::string>{"p"}));

    // The request is accepted although no object has this name; the lookup happens when the reward
    // is paid, so the error appears at Deliver and not here.
    game::AdTotalManager::Instance::ShowRewardAd("Missing", "Hit", std::nullopt);
    log.Clear();
    NativeMessageReceiver::Deliver(kId);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    // Still just the "p" from before: the failed message did not fall back to the earlier target.
    EXPECT_EQ(target->received.size(), 1u);
}

TEST_F(RewardFlowTest, RewardManagerRunsOnlyTheLatestActionOnce) {
    int first = 0, second = 0;
    RewardManager::ShowRewardAD([&] { ++first; }, nullptr);
    RewardManager::ShowRewardAD([&] { ++second; }, nullptr);
    // The object that holds the pending action is named by the GUID, so it can be found and
    // counted by that name.
    auto* go = engine::GameObject::Find(RewardManager::GUID);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->scene(), &rt->scenes().persistentScene());
    int objects = 0;
    for (auto* r : rt->scenes().persistentScene().GetRootGameObjects())
        objects += r->name() == RewardManager::GUID;
    EXPECT_EQ(objects, 1);

    NativeMessageReceiver::Deliver(kId);
    NativeMessageReceiver::Deliver(kId);
    EXPECT_EQ(first, 0);
    // Two reports but one payment: unlike ADManager's action, which pays on each report, this one
    // is used up by the first.
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

// The failure action tells a caller that its video will not pay, so it can offer it again.
TEST_F(PlatformTest, ARewardedRequestFailsOnceWhenItsVideoCannotBeShownOrEndsUnearned) {
    struct Case {
        const char* what;
        bool hostFails;  // the platform call of the default platform throws in the host
        bool reportUnearned;
        // How often the failure action must have run by the end of the case.
        int failed;
    };
    const Case cases[] = {
        {"the host reports it unearned", false, true, 1},
        {"the host never answers", false, false, 0},
        {"the host cannot show it", true, false, 1},  // last: the host fails from here on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Frees the id the previous case left registered, so each case starts without a handler.
        services::NativeMessageReceiver::Clear();
        if (c.hostFails) {
            host->Fail("ShowRewardedVideoAd", "no video");
        }
        int paid = 0, failed = 0;
        ADManager::Instance::ShowRewardAD([&] { ++paid; }, [&] { ++failed; });
        if (c.reportUnearned) {
            EXPECT_TRUE(services::AdSdk::ReportRewardUnearned(kId));
            EXPECT_FALSE(services::AdSdk::ReportRewardUnearned(kId));  // once only
        }
        EXPECT_EQ(paid, 0);
        // In the last case no report is made: the failure has already run inside ShowRewardAD,
        // when the host's call threw.
        EXPECT_EQ(failed, c.failed);
        if (!c.hostFails) {
            // A late earned report still pays; the failure does not run again.
            services::NativeMessageReceiver::Deliver(kId);
            EXPECT_EQ(paid, 1);
            EXPECT_EQ(failed, c.failed);
        }
    }
}

TEST_F(PlatformTest, AnEarnedRewardOrANewerRequestDropsThePendingFailure) {
    int failed = 0, paid = 0;
    ADManager::Instance::ShowRewardAD([&] { ++paid; }, [&] { ++failed; });
    services::NativeMessageReceiver::Deliver(kId);
    // False means that no failure was pending: the earned report above had dropped it.
    EXPECT_FALSE(services::AdSdk::ReportRewardUnearned(kId));
    ADManager::Instance::ShowRewardAD([&] { ++paid; }, [&] { ++failed; });
    // This failure adds 10 where the others add 1, so the total tells which one ran: 10 is the
    // newest alone, 1 the replaced one, 11 both.
    ADManager::Instance::ShowRewardAD([&] { ++paid; }, [&] { failed += 10; });
    EXPECT_TRUE(services::AdSdk::ReportRewardUnearned(kId));
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(failed, 10);
}
