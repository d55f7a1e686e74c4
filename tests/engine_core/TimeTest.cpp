/*
 * Checks delayed calls by name, coroutines, physics steps and clock values against a fixed frame
 * of 0.02 s, so each delay turns into a known number of frames. Tests start work on the fixture's
 * Spawner, change the time scale or cancel, hide or destroy something, then advance time with
 * RunFrames and read counters. The coroutines report progress through pointers to locals of the
 * test, which must stay alive while frames run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class Spawner : public BehaviourT<Spawner> {
public:
    int spawned = 0;
    int ticks = 0;
    std::vector<float> realStamps;
    void GenerateBlock() { ++spawned; }
    void Tick() { ++ticks; }
    const MethodTable* Methods() const override {
        // Built on the first call and shared by every Spawner; being static, it outlives the
        // returned pointer. Invoke is given these strings, so a method left out here cannot be
        // called by name.
        static MethodTable t = MethodTable().Add("GenerateBlock", &Spawner::GenerateBlock).Add("Tick", &Spawner::Tick);
        return &t;
    }
};

// Members are built top down: log capture first, then the runtime, and only then the object that
// lives in it.
struct TimeFixture : ::testing::Test {
    LogCapture log;
    Runtime rt{RuntimeOptions{.headlessFrameDelta = 0.02f}};
    Spawner* s = GameObject::Create("s")->AddComponent<Spawner>();
};

}  // namespace

TEST_F(TimeFixture, DelayedCallRunsAfterItsDelay) {
    s->Invoke("GenerateBlock", 0.5f);
    EXPECT_TRUE(s->IsInvoking("GenerateBlock"));
    rt.RunFrames(24);  // 0.48 s
    EXPECT_EQ(s->spawned, 0);
    // 25 frames land right on 0.5 s, where float rounding could go either way; 26 give 0.52 s.
    rt.RunFrames(2);
    EXPECT_EQ(s->spawned, 1);
    EXPECT_FALSE(s->IsInvoking("GenerateBlock"));
}

TEST_F(TimeFixture, DelayedCallsFreezeAtTimeScaleZero) {
    s->Invoke("GenerateBlock", 0.1f);
    rt.SetTimeScale(0);
    rt.RunFrames(100);
    EXPECT_EQ(s->spawned, 0);
    rt.SetTimeScale(1);
    rt.RunFrames(6);
    EXPECT_EQ(s->spawned, 1);
}

TEST_F(TimeFixture, CancelByNameLeavesOtherCalls) {
    s->Invoke("GenerateBlock", 0.1f);
    s->Invoke("GenerateBlock", 0.2f);
    s->Invoke("Tick", 0.1f);
    s->CancelInvoke("GenerateBlock");
    // 0.4 s outlasts all three delays, so a call that survived the cancel would show up.
    rt.RunFrames(20);
    EXPECT_EQ(s->spawned, 0);
    EXPECT_EQ(s->ticks, 1);
}

TEST_F(TimeFixture, UnknownMethodIsLoggedNotThrown) {
    s->Invoke("Missing", 0);
    rt.RunFrames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Trying to Invoke method: Spawner.Missing couldn't be called."));
}

TEST_F(TimeFixture, DelayedCallOnDestroyedBehaviourIsDropped) {
    s->Invoke("GenerateBlock", 0.05f);
    Destroy(s->gameObject());
    rt.RunFrames(10);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TimeFixture, PhysicsStepsFollowScaledTime) {
    struct Counter : BehaviourT<Counter> {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    rt.RunFrames(10);
    EXPECT_EQ(c->steps, 10);  // 0.02 s frames, 0.02 s steps
    rt.SetTimeScale(0);
    rt.RunFrames(10);
    EXPECT_EQ(c->steps, 10);
    EXPECT_EQ(rt.frameCount(), 20);
}

namespace {
Routine RealWait(int* stage) {
    *stage = 1;
    co_await WaitForSecondsRealtime{0.1f};
    *stage = 2;
    co_await WaitForSeconds{0.1f};
    *stage = 3;
}
Routine FramesThenEnd(std::vector<std::string>* trace) {
    trace->push_back("start");
    co_await NextFrame{};
    trace->push_back("next");
    co_await WaitForEndOfFrame{};
    trace->push_back("end");
}
}  // namespace

TEST_F(TimeFixture, RealTimeWaitRunsAtTimeScaleZeroScaledWaitDoesNot) {
    int stage = 0;
    s->StartCoroutine(RealWait(&stage));
    EXPECT_EQ(stage, 1);  // runs at once up to its first wait
    rt.SetTimeScale(0);
    // Six frames are 0.12 s of real time, past the 0.1 s wait; the coroutine then hangs on its
    // scaled wait.
    rt.RunFrames(6);
    EXPECT_EQ(stage, 2);
    rt.RunFrames(50);
    EXPECT_EQ(stage, 2);
    rt.SetTimeScale(1);
    rt.RunFrames(6);
    EXPECT_EQ(stage, 3);
}

TEST_F(TimeFixture, RoutineStopsWhenItsObjectIsHidden) {
    int stage = 0;
    s->StartCoroutine(RealWait(&stage));
    // Hiding ends even the real-time wait: 0.4 s passes and stage stays 1.
    s->gameObject()->SetActive(false);
    rt.RunFrames(20);
    EXPECT_EQ(stage, 1);
}

TEST_F(TimeFixture, NextFrameAndEndOfFrame) {
    std::vector<std::string> trace;
    s->StartCoroutine(FramesThenEnd(&trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"start"}));
    // One frame serves both waits, since the end of frame awaited is that of the frame that
    // resumed it.
    rt.RunFrames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "next", "end"}));
}

TEST_F(TimeFixture, StopCoroutineByHandle) {
    int stage = 0;
    auto h = s->StartCoroutine(RealWait(&stage));
    s->StopCoroutine(h);
    rt.RunFrames(20);
    EXPECT_EQ(stage, 1);
}

TEST_F(TimeFixture, ClockValues) {
    rt.RunFrames(3);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_NEAR(Time::time(), 0.06f, 1e-5);
    rt.SetTimeScale(0.5f);
    rt.RunFrames(2);
    // 0.06 + 2 * 0.02 * 0.5 = 0.08 scaled, while unscaled time counts all five frames in full.
    EXPECT_NEAR(Time::time(), 0.08f, 1e-5);
    EXPECT_NEAR(Time::unscaledTime(), 0.10f, 1e-5);
    EXPECT_NEAR(Time::deltaTime(), 0.01f, 1e-6);
}
