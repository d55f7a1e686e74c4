#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeartsWorld.h"
#include "platform/AdEventManager.h"
#include "platform/PlatformHarmony.h"
#include "services/RecordingHost.h"

using heartstest::HeartsWorld;

namespace {

// Adds nothing to the base world; the type of its own keeps these tests in a separate suite from
// the phone ones.
class DesktopOfferTest : public HeartsWorld {};

// A phone build: the host is attached before the scene, so rewards are real reports.
class PhoneOfferTest : public HeartsWorld {
protected:
    // Needs host to exist already, which holds because member initialisers run when the fixture is
    // constructed, before SetUp.
    void AttachHost() override { services::HostActivity::SetCurrent(host); }
    void SetUp() override {
        HeartsWorld::SetUp();
        token = game::PlatformHarmony::harmonyMessages().Subscribe(
            [this](const std::string& method, const services::PlatformArgs& args) {
                // Keeps the event id of each video request and passes over other messages.
                if (method == "GameVideo") videos.push_back(args.at(0).AsString());
            });
    }
    void TearDown() override {
        // The message event is not owned by the fixture, but its callback holds this. Left
        // subscribed, it would write into a destroyed list at the next message.
        game::PlatformHarmony::harmonyMessages().Unsubscribe(token);
        HeartsWorld::TearDown();
    }

    std::shared_ptr<services::RecordingHost> host = std::make_shared<services::RecordingHost>();
    std::vector<std::string> videos;
    engine::EventToken token = 0;
};

}  // namespace

TEST_F(DesktopOfferTest, TheOfferFreezesTheClockWithoutStoppingTheGame) {
    // The offer pauses through the time scale alone. The state stays Playing throughout, so
    // closing has no state to restore.
    gm->SetupRewardCanvas(true);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(gm->rewardCanvas->activeSelf());
    EXPECT_EQ(gm->state, game::GameManager::State::Playing);
    gm->SetupRewardCanvas(false);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(gm->rewardCanvas->activeSelf());
    EXPECT_EQ(gm->state, game::GameManager::State::Playing);
}

// Two pieces lost in one step with two hearts left: the offer opens at the last heart, then
// the game ends; the game-over screen is what stays.
TEST_F(DesktopOfferTest, GameOverClosesAnOpenOffer) {
    // The hearts go 3, 2, 1, 0: the second call opens the offer and the third ends the game while
    // it is still open.
    gm->SetLife(-1);
    ASSERT_EQ(gm->life, 2);
    gm->SetLife(-1);
    ASSERT_TRUE(gm->rewardCanvas->activeSelf());
    gm->SetLife(-1);
    EXPECT_EQ(gm->state, game::GameManager::State::Stop);
    EXPECT_FALSE(gm->rewardCanvas->activeSelf());
    EXPECT_TRUE(gm->gameoverCanvas->activeSelf());
}

TEST_F(DesktopOfferTest, WithoutAHostWatchingPaysAtOnceAndClosesTheOffer) {
    ASSERT_TRUE(services::AdSdk::simulateReward());
    gm->SetLife(-2);
    ASSERT_TRUE(gm->rewardCanvas->activeSelf());
    auto* watch = OfferControl("Watch");
    ASSERT_NE(watch, nullptr);

    watch->Press();
    EXPECT_EQ(gm->life, 3);
    EXPECT_FALSE(gm->rewardCanvas->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    watch->Press();  // a closed offer pays no more
    EXPECT_EQ(gm->life, 3);
    const double before = rt->time();
    Seconds(1);
    EXPECT_GT(rt->time(), before + 0.9);
    EXPECT_EQ(Shown(), "11100");
    EXPECT_FLOAT_EQ(ScaleOf(2), 1.0f);
}

TEST_F(DesktopOfferTest, NoThanksClosesTheOfferWithoutHearts) {
    gm->SetLife(-2);
    OfferControl("Close")->Press();
    EXPECT_FALSE(gm->rewardCanvas->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(gm->life, 1);
}

TEST_F(PhoneOfferTest, TheLastHeartOffersAVideoWhoseReportAddsTwoHeartsAndResumes) {
    ASSERT_FALSE(services::AdSdk::simulateReward());
    gm->SetLife(-1);
    Seconds(0.5f);
    gm->SetLife(-1);  // a fallen piece at two hearts
    ASSERT_TRUE(gm->rewardCanvas->activeSelf());
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);

    OfferControl("Watch")->Press();
    EXPECT_EQ(videos, (std::vector<std::string>{game::AdEventManager::kRewardEventId}));
    EXPECT_EQ(gm->life, 1);  // nothing before the host reports
    Seconds(1);
    EXPECT_EQ(gm->life, 1);
    EXPECT_TRUE(gm->rewardCanvas->activeSelf());

    ASSERT_TRUE(services::NativeMessageReceiver::Deliver(game::AdEventManager::kRewardEventId));
    EXPECT_EQ(gm->life, 3);
    EXPECT_EQ(Shown(), "11100");
    EXPECT_FALSE(gm->rewardCanvas->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(gm->state, game::GameManager::State::Playing);
    Seconds(0.7f);
    EXPECT_FLOAT_EQ(ScaleOf(1), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(2), 1.0f);
}

// The offer could be milked: every press asked for another video and paid two more hearts.
TEST_F(PhoneOfferTest, WatchAsksForOneVideoAndIsNotPressableWhileItIsPending) {
    gm->SetLife(-2);
    auto* watch = OfferControl("Watch");
    watch->Press();
    EXPECT_FALSE(watch->interactable());
    watch->Press();
    Seconds(1);
    EXPECT_EQ(videos.size(), 1u);
    EXPECT_EQ(gm->life, 1);
    EXPECT_TRUE(gm->rewardCanvas->activeSelf());
    services::NativeMessageReceiver::Deliver(game::AdEventManager::kRewardEventId);
    EXPECT_EQ(gm->life, 3);
    EXPECT_FALSE(gm->rewardCanvas->activeSelf());
}

TEST_F(PhoneOfferTest, AnUnearnedVideoLeavesTheOfferOpenWithWatchPressableAgain) {
    gm->SetLife(-2);
    auto* watch = OfferControl("Watch");
    watch->Press();
    ASSERT_FALSE(watch->interactable());
    EXPECT_FALSE(services::AdSdk::ReportRewardUnearned("another id"));
    EXPECT_FALSE(watch->interactable());
    EXPECT_TRUE(services::AdSdk::ReportRewardUnearned(game::AdEventManager::kRewardEventId));
    EXPECT_TRUE(watch->interactable());
    EXPECT_TRUE(gm->rewardCanvas->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(gm->life, 1);

    watch->Press();  // a second try asks again and can pay
    EXPECT_EQ(videos.size(), 2u);
    services::NativeMessageReceiver::Deliver(game::AdEventManager::kRewardEventId);
    EXPECT_EQ(gm->life, 3);
    EXPECT_FALSE(gm->rewardCanvas->activeSelf());
}

// A video still pending when the player declined pays its hearts when it comes, but it
// belongs to no offer any more: it neither closes a later offer nor restarts a paused game.
TEST_F(PhoneOfferTest, AReportAfterTheOfferClosedOnlyAddsItsHearts) {
    gm->SetLife(-2);
    OfferControl("Watch")->Press();
    OfferControl("Close")->Press();
    EXPECT_TRUE(OfferControl("Watch")->interactable());
    gm->ActivePauseScreen();
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    services::NativeMessageReceiver::Deliver(game::AdEventManager::kRewardEventId);
    EXPECT_EQ(gm->life, 3);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(gm->pauseCanvas->activeSelf());
}

TEST_F(PhoneOfferTest, TheHostCanSwitchToSimulatedRewards) {
    // Reaches the setting by object name and method name, with key and value in one text. From
    // then on a press pays at once although a host is attached, and no video request goes out.
    engine::GameObject::Find("AutoAdSettings")->SendMessage("Receiver", std::string("Reward True"));
    gm->SetLife(-2);
    OfferControl("Watch")->Press();
    EXPECT_EQ(gm->life, 3);
    EXPECT_TRUE(videos.empty());
}
