/*
 * Checks how queued operations are stepped: their order, the limit on steps in one update, how
 * finished entries leave, and how a single entry is forced to its end. The tests on PumpQueueTest
 * drive a local queue by hand, and a step normally appends the operation's tag to a shared trace,
 * so the trace shows who ran and in what order. The last two tests run the engine's frame loop
 * instead, where an Awaiter component steps what was handed to Awaiter::Await.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OperationTestSupport.h"
#include "assets/operations/OperationQueue.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace assets::testing {
namespace {

// Operations that record their steps into one shared trace.
class PumpQueueTest : public PumpTest {
protected:
    OperationQueue queue;
    std::vector<int> trace;

    // With stepsToFinish at 0 the operation never finishes by being stepped. Replacing onStep on
    // the returned operation also drops the trace entry, so a new callback has to push its own tag
    // if the test needs one.
    std::shared_ptr<StepOperation<int>> Queued(int tag, int stepsToFinish = 0, bool start = true) {
        auto op = std::make_shared<StepOperation<int>>(stepsToFinish);
        op->onStep = [this, tag] { trace.push_back(tag); };
        if (start) op->Start(nullptr);
        queue.Await(op);
        return op;
    }
    static std::vector<int> Range(int from, int to) {
        std::vector<int> r;
        for (int i = from; i <= to; ++i) r.push_back(i);
        return r;
    }
};

TEST_F(PumpQueueTest, StepsQueuedOperationsInOrderOncePerFrame) {
    Queued(1);
    Queued(2);
    Queued(3);
    queue.Update();
    EXPECT_EQ(trace, (std::vector<int>{1, 2, 3}));
    queue.Update();
    EXPECT_EQ(trace, (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

// One Update takes at most 100 steps, and the next resumes where it stopped. With 150 unfinished
// entries the first call covers 1 to 100; the second takes 101 to 150, wraps round, and spends its
// other 50 steps on 1 to 50.
TEST_F(PumpQueueTest, ServesMoreThanAHundredRoundRobin) {
    for (int i = 1; i <= 150; ++i) Queued(i);
    queue.Update();
    EXPECT_EQ(trace, Range(1, 100));
    trace.clear();
    queue.Update();
    std::vector<int> expected = Range(101, 150);
    for (int i = 1; i <= 50; ++i) expected.push_back(i);
    EXPECT_EQ(trace, expected);
}

TEST_F(PumpQueueTest, OperationQueuedTwiceIsSteppedTwiceUntilDoneThenBothEntriesLeave) {
    auto op = Queued(7, 3);
    queue.Await(op);
    // Both entries lead to the same operation, so this update uses two of its three steps.
    queue.Update();
    EXPECT_EQ(trace, (std::vector<int>{7, 7}));
    EXPECT_EQ(queue.Count(), 2u);
    queue.Update();  // third step finishes it; the second entry leaves without a step
    EXPECT_EQ(op->steps, 3);
    EXPECT_TRUE(queue.IsEmpty());
}

TEST_F(PumpQueueTest, DropsDoneAndNotRunningOperationsWithoutSteppingThem) {
    auto done = Queued(1);
    done->Finish(0, true);
    Queued(2, 0, /*start=*/false);
    auto kept = Queued(3);
    queue.Update();
    EXPECT_EQ(trace, (std::vector<int>{3}));
    EXPECT_EQ(queue.Operations(), (std::vector<std::shared_ptr<IZeltAsyncOperation>>{kept}));
}

TEST_F(PumpQueueTest, OperationQueuedDuringAFrameMayRunInThatFrame) {
    auto first = Queued(1, 1);
    // The new entry lands behind the one being visited and Update goes on to reach it, so 2 is
    // stepped in the same call. The loop must therefore cope with the queue growing during a step.
    first->onStep = [this] {
        trace.push_back(1);
        Queued(2, 1);
    };
    queue.Update();
    EXPECT_EQ(trace, (std::vector<int>{1, 2}));
    EXPECT_TRUE(queue.IsEmpty());
}

TEST_F(PumpQueueTest, StepErrorIsLoggedAndTheOperationStaysQueued) {
    auto op = Queued(1);
    // This replaces the callback that records tag 1, so the trace holds just the 2 from the
    // operation behind it. That 2 also proves that the throw did not end the update.
    op->onStep = [] { throw engine::InvalidOperationException("step failed"); };
    Queued(2);
    engine::LogCapture log;
    queue.Update();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "InvalidOperationException: step failed"));
    EXPECT_EQ(trace, (std::vector<int>{2}));
    EXPECT_EQ(queue.Count(), 2u);
}

TEST_F(PumpQueueTest, CompleteNowStepsUntilDoneAndRemovesTheEntry) {
    Queued(1);
    auto op = Queued(2, 3);
    queue.Complete(op.get());
    EXPECT_EQ(op->steps, 3);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(queue.Count(), 1u);
    queue.Complete(op.get());  // already done: nothing
    EXPECT_EQ(op->steps, 3);
}

// An operation that cannot end runs Complete into its limit of 100 steps. The call then throws but
// leaves the entry in place, so later updates can still step it.
TEST_F(PumpQueueTest, CompleteNowGivesUpAfterAHundredStepsAndKeepsTheEntry) {
    auto op = Queued(1, 0);
    EXPECT_EQ(ThrownMessage([&] { queue.Complete(op.get()); }), "Operation can not complete");
    EXPECT_EQ(op->steps, 100);
    EXPECT_EQ(queue.Count(), 1u);
}

// Complete needs an operation that is both queued and running. One is running but not in the
// queue, the other is in the queue but was never started, and both get the same message.
TEST_F(PumpQueueTest, CompleteNowRefusesWhatIsNotQueuedOrNotRunning) {
    auto loose = std::make_shared<StepOperation<int>>(1);
    loose->Start(nullptr);
    auto idle = Queued(1, 1, /*start=*/false);
    EXPECT_EQ(ThrownMessage([&] { queue.Complete(loose.get()); }), "Operation has not been started");
    EXPECT_EQ(ThrownMessage([&] { queue.Complete(idle.get()); }), "Operation has not been started");
    EXPECT_EQ(ThrownMessage([&] { queue.Complete(nullptr); }), "Invalid Operation");
    EXPECT_EQ(ThrownMessage([&] { queue.Await(nullptr); }), "Invalid Operation");
    EXPECT_EQ(idle->steps, 0);
}

// The step of a runs b to its end inside the outer Update, giving 1 and then b's two steps, 2 and
// 2. The outer loop must then go on to c without skipping it or visiting the removed entry.
TEST_F(PumpQueueTest, AStepMayCompleteAnotherQueuedOperation) {
    auto a = Queued(1, 1);
    auto b = Queued(2, 2);
    a->onStep = [&] {
        trace.push_back(1);
        queue.Complete(b.get());  // removes b's entry, the next one to visit
    };
    auto c = Queued(3, 1);
    queue.Update();
    EXPECT_EQ(trace, (std::vector<int>{1, 2, 2, 3}));
    EXPECT_TRUE(queue.IsEmpty());
}

TEST_F(PumpQueueTest, EnumeratesInQueueOrder) {
    auto a = Queued(1), b = Queued(2);
    queue.Await(a);
    std::vector<IZeltAsyncOperation*> seen;
    for (const auto& op : queue.Queued()) seen.push_back(op.get());
    EXPECT_EQ(seen, (std::vector<IZeltAsyncOperation*>{a.get(), b.get(), a.get()}));
}

// --- the pump as a behaviour ---

struct Ordered : engine::BehaviourT<Ordered> {
    // Must be set before the first frame, because Update dereferences it without a check.
    std::vector<std::string>* trace = nullptr;
    int order = 0;
    int ExecutionOrder() const override { return order; }
    void Update() override { trace->push_back("component " + std::to_string(order)); }
};

TEST_F(PumpTest, AwaiterStepsAfterEveryOtherComponent) {
    engine::Runtime rt;
    std::vector<std::string> trace;
    auto* root = engine::GameObject::Create("ZeltRoot");
    root->AddComponent<Awaiter>();
    EXPECT_EQ(Awaiter::Instance, root->GetComponent<Awaiter>());
    auto* other = engine::GameObject::Create("other");
    auto* late = other->AddComponent<Ordered>();
    late->trace = &trace;
    late->order = 1000000;
    auto op = std::make_shared<StepOperation<int>>(0);
    op->onStep = [&] { trace.push_back("operation"); };
    op->Start(nullptr);
    Awaiter::Await(op);
    rt.RunFrames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"component 1000000", "operation"}));
    engine::Destroy(root);
    // Instance is checked after one more frame, by which time the destroyed component has cleared
    // it.
    rt.RunFrames(1);
    EXPECT_EQ(Awaiter::Instance, nullptr);
}

TEST_F(PumpTest, OperationsStartedBeforeThePumpExistsWaitForIt) {
    engine::Runtime rt;
    auto op = std::make_shared<StepOperation<int>>(1, 5);
    op->Start(nullptr);
    Awaiter::Await(op);
    // No Awaiter exists yet, so this frame leaves the operation unfinished. It stays queued, and
    // one frame with the component present is enough for its single step.
    rt.RunFrames(1);
    EXPECT_FALSE(op->IsDone());
    engine::GameObject::Create("ZeltRoot")->AddComponent<Awaiter>();
    rt.RunFrames(1);
    EXPECT_TRUE(op->IsDone());
}

}  // namespace
}  // namespace assets::testing
