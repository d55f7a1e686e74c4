/*
 * Pins down when component hooks run and when destroyed objects disappear. A recording component
 * writes each hook call to a shared trace, which the fixture installs before a test and removes
 * after it. Tests build objects, step the headless runtime by whole frames and compare the trace
 * with the expected order. Activation hooks run at once, while Start, updates and OnDestroy wait
 * for frames.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Null outside the fixture's tests, in which case hook calls are dropped.
std::vector<std::string>* g_trace = nullptr;

void Trace(const std::string& s) {
    if (g_trace) g_trace->push_back(s);
}

class Recorder : public BehaviourT<Recorder> {
public:
    explicit Recorder(std::string tag = "r", int order = 0) : tag_(std::move(tag)), order_(order) {}
    int ExecutionOrder() const override { return order_; }
    void Awake() override { Trace(tag_ + ".Awake"); }
    void OnEnable() override { Trace(tag_ + ".OnEnable"); }
    void Start() override { Trace(tag_ + ".Start"); }
    void FixedUpdate() override { Trace(tag_ + ".FixedUpdate"); }
    void Update() override { Trace(tag_ + ".Update"); }
    void LateUpdate() override { Trace(tag_ + ".LateUpdate"); }
    void OnDisable() override { Trace(tag_ + ".OnDisable"); }
    void OnDestroy() override { Trace(tag_ + ".OnDestroy"); }

private:
    std::string tag_;
    int order_;
};

// Members are destroyed in reverse order, so the runtime goes first, while the log capture and the
// trace still exist.
struct CoreFixture : ::testing::Test {
    std::vector<std::string> trace;
    LogCapture log;
    Runtime rt{RuntimeOptions{.headlessFrameDelta = 0.02f}};
    void SetUp() override { g_trace = &trace; }
    // Runs before the fixture's members are destroyed, so hooks called while the runtime shuts
    // down are not recorded.
    void TearDown() override { g_trace = nullptr; }
};

}  // namespace

TEST_F(CoreFixture, HooksRunInLifecycleOrder) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>("a");
    rt.RunFrames(1);
    // OnDisable comes from this call, so the later destruction adds only OnDestroy.
    go->SetActive(false);
    Destroy(go);
    rt.RunFrames(1);
    std::vector<std::string> expected{"a.Awake",  "a.OnEnable",   "a.Start",     "a.FixedUpdate",
                                      "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"};
    EXPECT_EQ(trace, expected);
}

TEST_F(CoreFixture, InactiveObjectWakesOnFirstActivation) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Recorder>("a");
    rt.RunFrames(1);
    EXPECT_TRUE(trace.empty());
    go->SetActive(true);
    // Start is missing because no frame has run since the activation.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(CoreFixture, DisabledBehaviourGetsAwakeButNoUpdates) {
    auto* go = GameObject::Create("a");
    // Without deferral, Awake and OnEnable would run inside AddComponent, before the behaviour
    // could be disabled.
    rt.BeginDeferredAwake();
    auto* r = go->AddComponent<Recorder>("a");
    r->SetEnabled(false);
    rt.EndDeferredAwake();
    rt.RunFrames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake"}));
    r->SetEnabled(true);
    rt.RunFrames(1);
    EXPECT_EQ(trace[1], "a.OnEnable");
    EXPECT_EQ(trace[2], "a.Start");
}

TEST_F(CoreFixture, ExecutionOrderLowerFirstEqualKeepsCreationOrder) {
    struct Case {
        std::string tag;
        int order;
    };
    // The extreme values catch a comparison done by subtraction, which would overflow. The three
    // zeros are created apart from each other to show that ties keep creation order.
    std::vector<Case> created{{"zero1", 0},   {"last", INT_MAX},       {"m1000", -1000}, {"first", INT_MIN},
                              {"zero2", 0},   {"m1000000", -1000000}, {"zero3", 0}};
    for (auto& c : created) GameObject::Create(c.tag)->AddComponent<Recorder>(c.tag, c.order);
    rt.RunFrames(1);
    std::vector<std::string> updates;
    // The dot in the suffix matters: it leaves out FixedUpdate and LateUpdate. Seven is the length
    // of ".Update".
    for (auto& t : trace)
        if (t.ends_with(".Update")) updates.push_back(t.substr(0, t.size() - 7));
    EXPECT_EQ(updates, (std::vector<std::string>{"first", "m1000000", "m1000", "zero1", "zero2", "zero3", "last"}));
}

TEST_F(CoreFixture, DestroyedObjectReadsAbsentAtOnceAndIsFreedAtEndOfFrame) {
    auto* go = GameObject::Create("victim");
    auto* child = GameObject::Create("child", go);
    auto* rec = child->AddComponent<Recorder>("c");
    Ref<GameObject> ref(go);
    Ref<GameObject> childRef(child);
    Ref<Recorder> recRef(rec);
    rt.RunFrames(1);
    // Destroying the parent marks the whole subtree, so references to the child and its component
    // turn empty too, before any frame runs.
    Destroy(go);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recRef);
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "c.OnDestroy"), 0);  // hooks wait for the frame end
    rt.RunFrames(1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "c.OnDestroy"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "c.Update"), 1);  // none after destruction
    EXPECT_TRUE(rt.scenes().GetActiveScene()->GetRootGameObjects().empty());
}

// The child is reached twice, directly and through its parent, yet its OnDestroy may run only
// once.
TEST_F(CoreFixture, DestroyingParentAndChildInOneFrameFreesOnce) {
    auto* go = GameObject::Create("p");
    auto* child = GameObject::Create("c", go);
    child->AddComponent<Recorder>("c");
    Destroy(child);
    Destroy(go);
    rt.RunFrames(1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "c.OnDestroy"), 1);
}

TEST_F(CoreFixture, DelayedDestroyWaitsOnScaledTime) {
    auto* go = GameObject::Create("later");
    Ref<GameObject> ref(go);
    Destroy(go, 0.1f);
    // Two frames of 0.02 s make 0.04 s, short of the 0.1 s delay. The 20 frames at time scale 0
    // add nothing, and the last five bring the total to 0.14 s.
    rt.RunFrames(2);
    EXPECT_TRUE(ref);
    rt.SetTimeScale(0);
    rt.RunFrames(20);
    EXPECT_TRUE(ref);
    rt.SetTimeScale(1);
    rt.RunFrames(5);
    EXPECT_FALSE(ref);
}

TEST_F(CoreFixture, ActivationPropagatesOnlyWhereOwnFlagsAllow) {
    auto* parent = GameObject::Create("p");
    auto* shown = GameObject::Create("shown", parent);
    auto* hidden = GameObject::Create("hidden", parent);
    hidden->SetActive(false);
    shown->AddComponent<Recorder>("s");
    hidden->AddComponent<Recorder>("h");
    // Drops the hooks from setup, so only those caused by the parent's change are compared.
    trace.clear();
    parent->SetActive(false);
    EXPECT_EQ(trace, (std::vector<std::string>{"s.OnDisable"}));
    trace.clear();
    parent->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"s.OnEnable"}));
    // The parent's activation does not override the child's own inactive flag.
    EXPECT_FALSE(hidden->activeInHierarchy());
}

TEST(RefTest, NullAndEquality) {
    Runtime rt;
    Ref<GameObject> empty;
    EXPECT_FALSE(empty);
    auto* a = GameObject::Create("a");
    Ref<GameObject> r1(a), r2(a);
    EXPECT_TRUE(r1 == r2);
    EXPECT_TRUE(r1 == a);
    Destroy(a);
    // A reference to a destroyed object equals both null and a reference that was never set, with
    // no frame needed in between.
    EXPECT_TRUE(r1 == nullptr);
    EXPECT_TRUE(r1 == empty);
}
