/*
 * Drives the heart row of a running game through SetLife and InitLife, then reads which icons are
 * active, how large they are and whether a tween is running on them. SetLife takes a change, not a
 * total, and a game starts at three hearts. Up to five hearts the row has one icon per heart;
 * above that it keeps icon 0 and a count text. Checks made right after a call see the state it set
 * at once, and checks after Seconds see where the animation ended.
 */
#include <gtest/gtest.h>

#include "HeartsWorld.h"

using heartstest::HeartsWorld;

namespace {
using HeartRowTest = HeartsWorld;
}

TEST_F(HeartRowTest, AGameStartsWithThreeOfFiveIconsInTheRow) {
    EXPECT_EQ(gm->Limit(), 5);
    EXPECT_EQ(gm->life, 3);
    EXPECT_EQ(Shown(), "11100");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ScaleOf(i), 1.0f);
    EXPECT_FALSE(CountShown());
    EXPECT_FLOAT_EQ(RewardBtnX(), -750.0f);
    EXPECT_FALSE(gm->rewardCanvas->activeSelf());
}

TEST_F(HeartRowTest, GainsPopTheNewIconsIn) {
    gm->SetLife(2);
    EXPECT_EQ(Shown(), "11111");
    // New icons are already active but start at scale 0, so they take their place in the row
    // before they can be seen.
    EXPECT_EQ(ScaleOf(4), 0.0f);
    EXPECT_EQ(ScaleOf(3), 0.0f);
    EXPECT_TRUE(Tweening(4));
    EXPECT_TRUE(Tweening(3));
    EXPECT_FALSE(Tweening(2));
    EXPECT_EQ(ScaleOf(2), 1.0f);
    Seconds(0.3f);
    EXPECT_GT(ScaleOf(4), 0.5f);  // out-back: most of the way at half time
    // 0.3 s was half time, so the pop lasts 0.6 s, and 0.7 s in total is past its end.
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(ScaleOf(4), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(3), 1.0f);
    EXPECT_FALSE(CountShown());
}

TEST_F(HeartRowTest, BeyondTheIconsTheCountTakesOverAndComesBack) {
    gm->SetLife(2);
    Seconds(1);
    // 5 + 1 = 6 passes the limit of 5, so the text takes over with "x6" and icon 0 pops in anew
    // beside it.
    gm->SetLife(1);
    EXPECT_EQ(gm->lifeText->text(), "x6");
    EXPECT_TRUE(CountShown());
    EXPECT_EQ(Shown(), "10000");
    EXPECT_EQ(ScaleOf(0), 0.0f);
    EXPECT_TRUE(Tweening(0));
    Seconds(0.7f);
    EXPECT_FLOAT_EQ(ScaleOf(0), 1.0f);
    EXPECT_FLOAT_EQ(RewardBtnX(), -869.0f);

    // 6 - 1 = 5 fits the row again. Icon 0 was on screen already and stays at full size; only
    // icons 1 to 4 pop in.
    gm->SetLife(-1);
    EXPECT_FALSE(CountShown());
    EXPECT_EQ(Shown(), "11111");
    EXPECT_FALSE(Tweening(0));
    EXPECT_EQ(ScaleOf(0), 1.0f);
    for (int i = 1; i < 5; ++i) {
        EXPECT_TRUE(Tweening(i)) << i;
        EXPECT_EQ(ScaleOf(i), 0.0f) << i;
    }
    Seconds(0.7f);
    for (int i = 1; i < 5; ++i) EXPECT_FLOAT_EQ(ScaleOf(i), 1.0f) << i;
    EXPECT_FLOAT_EQ(RewardBtnX(), -750.0f);
}

TEST_F(HeartRowTest, ALossInCountModeBlinksTheOneIcon) {
    gm->SetLife(4);
    Seconds(1);
    ASSERT_EQ(gm->lifeText->text(), "x7");
    // 7 - 1 = 6 is still above the limit, so no icon is lost. Icon 0 dips in size and returns, and
    // must still be active afterwards.
    gm->SetLife(-1);
    EXPECT_EQ(gm->lifeText->text(), "x6");
    EXPECT_EQ(Shown(), "10000");
    EXPECT_TRUE(Tweening(0));
    Seconds(0.2f);
    EXPECT_LT(ScaleOf(0), 0.9f);
    Seconds(0.3f);
    EXPECT_FALSE(Tweening(0));
    EXPECT_FLOAT_EQ(ScaleOf(0), 1.0f);
    EXPECT_TRUE(Icon(0)->activeSelf());
}

TEST_F(HeartRowTest, ALossShrinksTheLostIconOnGameTime) {
    gm->SetLife(-1);
    EXPECT_EQ(gm->life, 2);
    ASSERT_TRUE(Tweening(2));
    engine::Time::SetTimeScale(0);  // a paused game keeps the loss where it is
    Seconds(1);
    EXPECT_TRUE(Icon(2)->activeSelf());
    engine::Time::SetTimeScale(1);
    Seconds(0.5f);
    EXPECT_EQ(Shown(), "11000");
}

TEST_F(HeartRowTest, FromTwoHeartsTheLossRunsOnRealTimeAndTheOfferStopsTheClock) {
    gm->SetLife(-1);
    Seconds(0.5f);
    // The game clock, to be compared after half a second of frames: at time scale 0 it must not
    // have moved, though the icon animation did.
    const double before = rt->time();
    gm->SetLife(-1);
    EXPECT_EQ(gm->life, 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(gm->rewardCanvas->activeSelf());
    EXPECT_EQ(gm->state, game::GameManager::State::Playing);
    Seconds(0.5f);
    EXPECT_EQ(Shown(), "10000");  // icon 1 shrank and went although the clock stands
    EXPECT_DOUBLE_EQ(rt->time(), before);
}

TEST_F(HeartRowTest, TheLastHeartLostEndsTheGame) {
    gm->SetLife(-2);
    Seconds(0.1f);
    gm->SetupRewardCanvas(false);
    gm->SetLife(-1);
    EXPECT_EQ(gm->life, 0);
    EXPECT_EQ(gm->state, game::GameManager::State::Stop);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(gm->rewardCanvas->activeSelf());
    EXPECT_TRUE(gm->gameoverCanvas->activeSelf());
    // The time scale is 0 here, so the last icon can only disappear if its loss runs on real time.
    Seconds(0.5f);
    EXPECT_EQ(Shown(), "00000");
}

TEST_F(HeartRowTest, LargerLossesRedrawWithoutAnimation) {
    gm->SetLife(2);
    Seconds(1);
    // 5 - 3 = 2: icons 2 to 4 go within the call itself, without a tween.
    gm->SetLife(-3);
    EXPECT_EQ(Shown(), "11000");
    EXPECT_FALSE(Tweening(2));
    EXPECT_EQ(ScaleOf(0), 1.0f);
}

TEST_F(HeartRowTest, ANewGameAfterCountModeShowsExactlyThreeIcons) {
    gm->SetLife(5);
    gm->SetLife(-1);  // blinking
    Seconds(0.1f);
    // InitLife has to end the blink as well as the count mode; a tween left running would go on
    // changing the scale of icon 0 in the new game.
    gm->InitLife(3);
    EXPECT_EQ(gm->life, 3);
    EXPECT_EQ(Shown(), "11100");
    EXPECT_FALSE(CountShown());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Tweening(i)) << i;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ScaleOf(i), 1.0f) << i;
}

TEST_F(HeartRowTest, ANewGameStopsALossStillShrinking) {
    gm->SetLife(-1);
    Seconds(0.1f);
    gm->InitLife(3);
    // One second is longer than the shrink takes, so a tween that survived InitLife would have
    // hidden icon 2 by now.
    Seconds(1);
    EXPECT_EQ(Shown(), "11100");
    EXPECT_EQ(ScaleOf(2), 1.0f);
}
