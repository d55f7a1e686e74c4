/*
 * Steps tweens frame by frame under a headless Runtime and checks values, callbacks and active ids
 * after exact amounts of time. A frame lasts 0.25 seconds, so RunFrames(2) is halfway through a
 * one-second tween and the expected numbers can be worked out by hand. A tween is found again by
 * id, by target or by its handle, and the tests check that all of these agree once it has ended.
 * The easing curves are tested alone, and the last test shows that Tweens needs a Runtime.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Quarter-second frames keep every elapsed time exact.
struct TweenFixture : ::testing::Test {
    LogCapture log;
    // Members are built in declaration order, so the Runtime exists before the GameObject below is
    // created.
    Runtime rt{RuntimeOptions{.headlessFrameDelta = 0.25f}};
    GameObject* go = GameObject::Create("icon");
    Transform* t = &go->transform();
};

void ExpectVec(Vector3 actual, Vector3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

TEST_F(TweenFixture, KillStopsWhereItIsWithoutCompleting) {
    struct Case {
        const char* how;
        std::function<void(Tween&)> kill;
    };
    std::vector<Case> cases = {
        {"id", [](Tween&) { EXPECT_EQ(Tweens::Kill("rewardBtn"), 1); }},
        {"target", [this](Tween&) { EXPECT_EQ(DOKill(t), 1); }},
        {"handle", [](Tween& tw) { tw.Kill(); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Puts x back to 0, since each round leaves the object where its tween was killed.
        t->SetLocalPosition({0, 3, 0});
        int completed = 0;
        Tween tw =
            DOLocalMoveX(t, 10, 1).SetEase(Ease::Linear).SetId("rewardBtn").OnComplete([&] { ++completed; });
        rt.RunFrames(2);
        // Half a second of a one-second linear move from 0 to 10 gives x = 5; y and z must stay
        // untouched.
        ExpectVec(t->localPosition(), {5, 3, 0});
        c.kill(tw);
        EXPECT_FALSE(Tweens::IsTweening("rewardBtn"));
        EXPECT_FALSE(tw.IsActive());
        // Two seconds, well past the planned end, so a tween that was still alive would have
        // reached 10 and completed.
        rt.RunFrames(8);
        ExpectVec(t->localPosition(), {5, 3, 0});
        EXPECT_EQ(completed, 0);
    }
}

TEST_F(TweenFixture, KillThenRestartUnderTheSameId) {
    t->SetLocalScale({0, 0, 0});
    DOScale(t, 1, 1).SetEase(Ease::Linear).SetId("lifeIcon0");
    rt.RunFrames(1);
    // The id is used again at once. Were the old tween still running, it would keep pulling the
    // scale towards 1 against the new one.
    Tweens::Kill("lifeIcon0");
    t->SetLocalScale({1, 1, 1});
    bool hidden = false;
    DOScale(t, 0, 0.5f).SetEase(Ease::Linear).SetId("lifeIcon0").OnComplete([&] { hidden = true; });
    EXPECT_TRUE(Tweens::IsTweening("lifeIcon0"));
    rt.RunFrames(1);
    ExpectVec(t->localScale(), {0.5f, 0.5f, 0.5f});  // only the new tween drives it
    rt.RunFrames(1);
    EXPECT_TRUE(hidden);
}

TEST_F(TweenFixture, CompletionFiresOnceOnTheEndValue) {
    int completed = 0;
    Tween tw = DOScale(t, Vector3{0.75f, 0.75f, 0.75f}, 0.3f).SetEase(Ease::OutBack).OnComplete([&] {
        ++completed;
    });
    // The duration of 0.3 is not a whole number of frames: after 0.25 the tween is still running,
    // and the next frame passes the end. The result must still be exactly the end value, even with
    // an ease that overshoots.
    rt.RunFrames(1);
    EXPECT_EQ(completed, 0);
    rt.RunFrames(1);
    EXPECT_EQ(completed, 1);
    ExpectVec(t->localScale(), {0.75f, 0.75f, 0.75f});
    EXPECT_FALSE(tw.IsActive());
    // Already finished, so completing it again must not repeat the callback, and DOKill finds
    // nothing to count.
    tw.Kill(true);
    EXPECT_EQ(DOKill(t, true), 0);
    rt.RunFrames(4);
    EXPECT_EQ(completed, 1);

    // Killing with completion jumps to the end and completes, once.
    DOLocalMove(t, {4, 4, 0}, 10).OnComplete([&] { ++completed; }).SetDelay(2);
    // The tween is still in its delay here; killing with completion skips both the delay and the
    // ten seconds.
    EXPECT_EQ(DOKill(t, true), 1);
    ExpectVec(t->localPosition(), {4, 4, 0});
    // Three seconds, past the delay of two, so a tween left behind would have started moving.
    rt.RunFrames(12);
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenFixture, DelayWaitsAndReadsTheStartValueWhenItStarts) {
    DOScale(t, 0, 1).SetEase(Ease::Linear).SetDelay(0.5f).SetId("questPopdown");
    rt.RunFrames(1);
    ExpectVec(t->localScale(), {1, 1, 1});
    // A tween that is still waiting already counts as active.
    EXPECT_TRUE(Tweens::IsTweening("questPopdown"));
    t->SetLocalScale({3, 3, 3});  // changed while waiting
    // The delay ends exactly here with no progress, so the start value is read as 3. One frame
    // later a quarter is done: 3 * 0.75 = 2.25.
    rt.RunFrames(1);
    ExpectVec(t->localScale(), {3, 3, 3});
    rt.RunFrames(1);
    ExpectVec(t->localScale(), {2.25f, 2.25f, 2.25f});
    rt.RunFrames(3);
    ExpectVec(t->localScale(), {0, 0, 0});
    EXPECT_FALSE(Tweens::IsTweening("questPopdown"));
}

TEST_F(TweenFixture, RealTimeTweensRunWhileTheClockIsStopped) {
    GameObject* other = GameObject::Create("other");
    bool realDone = false, scaledDone = false;
    DOScale(t, 0, 1).SetEase(Ease::Linear).OnComplete([&] { scaledDone = true; });
    DOScale(&other->transform(), 0, 1).SetEase(Ease::Linear).SetDelay(0.25f).SetUpdate(true).OnComplete([&] {
        realDone = true;
    });
    rt.SetTimeScale(0);
    // 0.75 seconds of real time less the 0.25 delay leaves half of the tween, hence 0.5. The
    // scaled tween has not moved at all.
    rt.RunFrames(3);
    ExpectVec(t->localScale(), {1, 1, 1});
    ExpectVec(other->transform().localScale(), {0.5f, 0.5f, 0.5f});
    rt.RunFrames(2);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
    rt.SetTimeScale(1);
    rt.RunFrames(4);
    EXPECT_TRUE(scaledDone);
}

TEST_F(TweenFixture, DestroyedTargetStopsSilently) {
    bool completed = false;
    DOScale(t, 2, 1).SetId("gone").OnComplete([&] { completed = true; });
    float value = 0;
    // An accessor tween works on plain variables, so SetTarget is what ties its life to an object.
    GameObject* owner = GameObject::Create("owner");
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1, 1)
        .SetTarget(owner)
        .SetEase(Ease::Linear);
    rt.RunFrames(1);
    EXPECT_FLOAT_EQ(value, 0.25f);
    Destroy(go);
    Destroy(owner);
    // Holds right after Destroy, before another frame has run.
    EXPECT_FALSE(Tweens::IsTweening("gone"));
    rt.RunFrames(6);
    EXPECT_FALSE(completed);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(rt.System<TweenManager>().ActiveCount(), 0u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TweenFixture, AxisTweensCombineInWorldSpace) {
    GameObject* child = GameObject::Create("child", go);
    t->SetPosition({100, 200, 0});
    // The parent stands at (100, 200), so the child starts at (101, 201, 7) in world space.
    child->transform().SetLocalPosition({1, 1, 7});
    DOMoveX(&child->transform(), 110, 0.5f).SetEase(Ease::Linear);
    DOMoveY(&child->transform(), 190, 1).SetEase(Ease::Linear);
    rt.RunFrames(2);
    // The x move is complete, while y is halfway from 201 to 190, at 195.5. Neither tween may
    // write back an old value of the other's axis.
    ExpectVec(child->transform().position(), {110, 195.5f, 7});
    rt.RunFrames(2);
    ExpectVec(child->transform().position(), {110, 190, 7});
    ExpectVec(child->transform().localPosition(), {10, -10, 7});
}

TEST_F(TweenFixture, ValuesThroughAccessorsUseTheDefaultEase) {
    Vector2 anchored{-750, 40};
    Tweens::To([&] { return anchored; }, [&](Vector2 v) { anchored = v; }, Vector2{-869, 40}, 0.5f);
    rt.RunFrames(1);
    // Out-quad at half time is 1 - 0.5 * 0.5 = 0.75, so x is -750 - 89.25 = -839.25.
    EXPECT_FLOAT_EQ(anchored.x, -750 + (-119) * 0.75f);  // out-quad at half time
    EXPECT_FLOAT_EQ(anchored.y, 40);
    rt.RunFrames(1);
    EXPECT_FLOAT_EQ(anchored.x, -869);
}

TEST_F(TweenFixture, CallbacksMayStartAndKillTweens) {
    std::vector<std::string> order;
    DOScale(t, 0, 0.25f).SetId("a").OnComplete([&] {
        order.push_back("a");
        // Both tweens are due in this same frame. "a" is handled first, so "b" must not complete
        // any more although its time is up.
        Tweens::Kill("b");
        DOScale(t, 1, 0.25f).SetId("c").OnComplete([&] { order.push_back("c"); });
    });
    DOLocalMoveX(t, 5, 0.25f).SetId("b").OnComplete([&] { order.push_back("b"); });
    rt.RunFrames(1);
    EXPECT_EQ(order, std::vector<std::string>{"a"});
    ExpectVec(t->localScale(), {0, 0, 0});  // "c" starts next frame
    rt.RunFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
    ExpectVec(t->localScale(), {1, 1, 1});
}

TEST(Ease, EndpointsAndShape) {
    struct Case {
        Ease ease;
        // May lie outside 0..1, as the back curves overshoot. In and out versions mirror each
        // other: 0.25 and 0.75 add up to 1, and so do -0.0876975 and 1.0876975.
        float mid;  // value at t = 0.5
    };
    const Case cases[] = {
        {Ease::Linear, 0.5f},     {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},  {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f}, {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
        {Ease::InOutBack, 0.5f},  {Ease::OutElastic, 1.015625f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EaseEvaluate(c.ease, 0), 0, 1e-6f);
        EXPECT_NEAR(EaseEvaluate(c.ease, 1), 1, 1e-6f);
        EXPECT_NEAR(EaseEvaluate(c.ease, 0.5f), c.mid, 1e-5f);
    }
}

TEST(TweensWithoutRuntime, AreRefused) {
    // No fixture is used, so no Runtime is alive at this point.
    EXPECT_THROW(Tweens::IsTweening("x"), InvalidOperationException);
}

}  // namespace
