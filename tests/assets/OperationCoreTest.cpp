/*
 * Follows asynchronous operations from idle through started and done to destroyed, looking at them
 * both directly and through typed and typeless handles. Operations given to StartOperation move
 * forward on Frame(), which steps the pump, or inside WaitForCompletion; the others are finished
 * from outside with Finish and need no pump. Most tests record callbacks in a counter or a trace
 * and compare that with the expected order. The tests at the end cover tasks, whose callbacks go
 * to a scheduler instead of running inside the completing call, so that queue has to be drained
 * before their effect can be checked.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <coroutine>

#include "OperationTestSupport.h"

namespace assets::testing {
namespace {

using OperationCoreTest = PumpTest;

// An operation whose Execute can be told to throw, counting its runs.
class ExecuteOperation : public ZeltAsyncOperationBase<int> {
public:
    // Raised before the throw, so a failed run is counted as well.
    int executed = 0;
    // Checked before completeInExecute: with both set, Execute throws and does not complete.
    bool throwInExecute = false;
    bool completeInExecute = false;
    // Not owned. The vector must still exist when Destroy runs; null turns the recording off.
    std::vector<std::string>* trace = nullptr;
    // Differs from `executed`: it stays false after a run that threw, while the counter goes up.
    bool Executed() const { return HasExecuted(); }

protected:
    // With neither flag set it returns without completing, which leaves the operation running for
    // the next step.
    void Execute() override {
        ++executed;
        if (throwInExecute) throw engine::InvalidOperationException("execute failed");
        // The typed null picks the exception overload of Complete; there is another overload that
        // takes a message string.
        if (completeInExecute) Complete(5, true, std::exception_ptr());
    }
    void Destroy() override {
        if (trace) trace->push_back("Destroy");
    }
};

TEST_F(OperationCoreTest, NewOperationIsIdleWithAnEightDigitLowercaseHexId) {
    auto a = std::make_shared<StepOperation<int>>();
    auto b = std::make_shared<StepOperation<int>>();
    EXPECT_EQ(a->Status(), ZeltAsyncOperationStatus::None);
    EXPECT_FALSE(a->IsDone());
    EXPECT_FALSE(a->IsRunning());
    // The result type comes from the stored value, so it is null until a completion stores one.
    EXPECT_EQ(a->ResultType(), nullptr);
    EXPECT_EQ(a->DebugInfo(), "");
    EXPECT_EQ(a->DebugName(), "IZeltAsyncOperation");
    ASSERT_EQ(a->Id().size(), 8u);
    // std::isdigit covers 0-9 and the range check covers a-f, so an uppercase 'A' would fail.
    for (char c : a->Id()) EXPECT_TRUE(std::isdigit(c) || (c >= 'a' && c <= 'f')) << a->Id();
    EXPECT_NE(a->Id(), b->Id());
}

// The first completion wins. The second call brings another value and a failure, yet the result
// stays 1, the status stays Succeeded and the subscriber is not called again.
TEST_F(OperationCoreTest, SecondCompletionChangesNothing) {
    auto op = std::make_shared<StepOperation<int>>(0);
    int calls = 0;
    op->Completed() += [&](AsyncOperationHandle<int>) { ++calls; };
    op->Finish(1, true);
    op->Finish(2, false);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(op->Result(), 1);
    EXPECT_EQ(op->Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_EQ(op->OperationException(), nullptr);
}

TEST_F(OperationCoreTest, CompletionSetsStatusErrorAndResultType) {
    struct Case {
        const char* name;
        bool success;
        bool withException;
        ZeltAsyncOperationStatus status;
        std::string expectedMessage;  // "" for no exception; "<id>" stands for the Id
    };
    const Case cases[] = {
        {"success ignores the exception", true, true, ZeltAsyncOperationStatus::Succeeded, ""},
        {"success without exception", true, false, ZeltAsyncOperationStatus::Succeeded, ""},
        {"failure keeps its exception", false, true, ZeltAsyncOperationStatus::Failed, "boom"},
        {"failure without exception", false, false, ZeltAsyncOperationStatus::Failed, "<id> load failure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto op = std::make_shared<StepOperation<int>>(0);
        op->Start(nullptr);
        op->Finish(9, c.success, c.withException ? std::make_exception_ptr(engine::Exception("boom")) : nullptr);
        EXPECT_TRUE(op->IsDone());
        EXPECT_FALSE(op->IsRunning());
        EXPECT_EQ(op->Status(), c.status);
        // Set on failure too, since the typed Finish stores the 9 whatever the outcome.
        EXPECT_EQ(op->ResultType(), &engine::TypeOf<int>());
        // Ids differ from one operation to the next, so the expected text can only be built here:
        // for an id of 0012ab34 the pattern becomes "0012ab34 load failure".
        std::string expected = c.expectedMessage;
        if (auto p = expected.find("<id>"); p != std::string::npos) expected.replace(p, 4, op->Id());
        // An empty text means there must be no exception at all, which includes the first case,
        // where one was passed along with success and has to be dropped.
        if (expected.empty())
            EXPECT_EQ(op->OperationException(), nullptr);
        else
            EXPECT_EQ(MessageOf(op->OperationException()), expected);
    }
}

// An empty message counts as no message: the operation then falls back to its own text with the
// id, rather than carrying an exception that says nothing.
TEST_F(OperationCoreTest, MessageOverloadMakesTheExceptionOnlyForAMessage) {
    auto withMessage = std::make_shared<StepOperation<int>>(0);
    withMessage->FinishWithMessage(0, false, "no such thing");
    EXPECT_EQ(MessageOf(withMessage->OperationException()), "no such thing");
    auto without = std::make_shared<StepOperation<int>>(0);
    without->FinishWithMessage(0, false, "");
    EXPECT_EQ(MessageOf(without->OperationException()), without->Id() + " load failure");
}

// Late subscribers are neither called at once nor by a further Finish, as a second completion
// raises no events. Code that may come late has to check IsDone first or use Task, which still
// delivers the value.
TEST_F(OperationCoreTest, SubscribingAfterCompletionNeverCalls) {
    auto op = std::make_shared<StepOperation<int>>(0);
    op->Finish(1, true);
    int calls = 0;
    op->Completed() += [&](AsyncOperationHandle<int>) { ++calls; };
    op->CompletedTypeless() += [&](AsyncOperationHandle<>) { ++calls; };
    op->Finish(2, true);
    EXPECT_EQ(calls, 0);
}

TEST_F(OperationCoreTest, SubscribersRunInOrderTypedAndTypelessAlikeAndUnsubscribeByToken) {
    auto op = std::make_shared<StepOperation<int>>(0);
    std::vector<std::string> order;
    op->Completed() += [&](AsyncOperationHandle<int> h) { order.push_back("typed " + std::to_string(h.Result())); };
    // The token returned by += is kept because -= needs it to find the subscriber; the lambda
    // itself can't be compared.
    auto removed = op->CompletedTypeless() += [&](AsyncOperationHandle<>) { order.push_back("removed"); };
    // A typeless handle gives its result as a BoxedValue, so the int has to be taken out with
    // As<int>.
    auto typeless = [&](AsyncOperationHandle<> h) { order.push_back("typeless " + std::to_string(h.Result().As<int>())); };
    op->CompletedTypeless() += typeless;
    op->CompletedTypeless() += typeless;  // twice: called twice
    op->CompletedTypeless() -= removed;
    op->Finish(4, true);
    EXPECT_EQ(order, (std::vector<std::string>{"typed 4", "typeless 4", "typeless 4"}));
}

// The exception passes through Finish to whoever completed the operation. The second subscriber is
// skipped, and since the operation is done already, finishing it again would not reach that
// subscriber either.
TEST_F(OperationCoreTest, ThrowingSubscriberStopsTheRestButTheOperationStaysComplete) {
    auto op = std::make_shared<StepOperation<int>>(0);
    int later = 0;
    op->Completed() += [](AsyncOperationHandle<int>) { throw engine::InvalidOperationException("subscriber"); };
    op->Completed() += [&](AsyncOperationHandle<int>) { ++later; };
    EXPECT_EQ(ThrownMessage([&] { op->Finish(1, true); }), "subscriber");
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(later, 0);
}

TEST_F(OperationCoreTest, FailedValueTypedOperationReadsAndResolvesTheDefault) {
    auto op = std::make_shared<StepOperation<int>>(0);
    // Both tasks are taken while the operation is pending, so it is the completion that has to
    // resolve them.
    ZeltTask<int> task = op->Task();
    ZeltTask<BoxedValue> typeless = op->TaskTypeless();
    // Stores an empty box. The typed reads turn it into int's default 0 and the boxed ones show
    // that nothing is there. The failure does not throw from the task, so a caller must look at
    // the status to tell a failed load from a real 0.
    op->FinishAbsent(false);
    EXPECT_EQ(op->Result(), 0);
    EXPECT_EQ(op->ResultType(), nullptr);
    EXPECT_FALSE(op->GetResultAsObject().HasValue());
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 0);
    ASSERT_TRUE(typeless.IsCompleted());
    EXPECT_FALSE(typeless.Result().HasValue());
    // A reference-typed operation reads the absent result as null.
    auto ref = std::make_shared<StepOperation<std::shared_ptr<int>>>(0);
    // A null pointer passed to the typed Finish counts as absent, which is why the result type is
    // null here as well.
    ref->Finish(nullptr, false);
    EXPECT_EQ(ref->Result(), nullptr);
    EXPECT_EQ(ref->ResultType(), nullptr);
}

// Destruction hangs on a Release that takes the count from 1 to 0, not on the count being 0 or
// lower. Here it goes from 0 to -1 and back to 0, and neither the action, the subscriber nor
// Destroy runs.
TEST_F(OperationCoreTest, ReleaseWithoutAcquireDestroysNothing) {
    auto op = std::make_shared<ExecuteOperation>();
    std::vector<std::string> trace;
    op->trace = &trace;
    op->OnDestroy([&](IZeltAsyncOperation&) { trace.push_back("action"); });
    op->Destroyed() += [&](AsyncOperationHandle<>) { trace.push_back("Destroyed"); };
    op->Release();
    EXPECT_EQ(op->ReferenceCount(), -1);
    EXPECT_TRUE(trace.empty());
    // From -1 an acquire brings the count to 0, which destroys nothing either.
    op->Acquire();
    EXPECT_TRUE(trace.empty());
}

TEST_F(OperationCoreTest, DestroySequenceRunsActionThenSubscribersThenDestroyAndCanRepeat) {
    auto op = std::make_shared<ExecuteOperation>();
    // Started so that the destroy action has a running state to see switched off.
    op->Start(nullptr);
    std::vector<std::string> trace;
    op->trace = &trace;
    op->OnDestroy([&](IZeltAsyncOperation& o) {
        trace.push_back(std::string("action running=") + (o.IsRunning() ? "yes" : "no"));
    });
    // Captures by reference on purpose: a copy of `op` kept in its own subscriber list would make
    // the operation own itself.
    op->Destroyed() += [&](AsyncOperationHandle<> h) {
        EXPECT_EQ(h, op->HandleTypeless());
        trace.push_back("Destroyed");
    };
    op->Acquire();
    op->Acquire();
    // The count goes from 2 to 1, so nothing may run yet; the next Release reaches 0 and starts
    // the sequence.
    op->Release();
    EXPECT_TRUE(trace.empty());
    op->Release();
    EXPECT_EQ(trace, (std::vector<std::string>{"action running=no", "Destroyed", "Destroy"}));
    op->Acquire();
    op->Release();
    // Three entries for each pass, two passes. The action and the subscriber are kept after the
    // first destruction, so a new Acquire and Release runs them again.
    EXPECT_EQ(trace.size(), 6u);
}

TEST_F(OperationCoreTest, DestroyActionMayDropTheLastOwner) {
    std::shared_ptr<IZeltAsyncOperation> owner = std::make_shared<ExecuteOperation>();
    AsyncOperationHandle<> h = owner->HandleTypeless();
    // Drops the owner in the middle of the operation's own destroy sequence. The rest of that
    // sequence, and the return from h.Release(), must not depend on this pointer.
    owner->OnDestroy([&](IZeltAsyncOperation&) { owner.reset(); });
    h.Acquire();
    h.Release();
    EXPECT_EQ(owner, nullptr);
}

TEST_F(OperationCoreTest, ReleasedHandleCopyIsInvalidOthersStillRead) {
    auto op = std::make_shared<StepOperation<int>>(0);
    AsyncOperationHandle<int> a = op->Handle();
    AsyncOperationHandle<int> b = a;
    a.Acquire();
    op->Finish(3, true);
    // Brings the count from 1 to 0 and clears this copy only. Validity belongs to each handle, so
    // `b` still reads the status and result although the operation has been destroyed.
    a.Release();
    EXPECT_FALSE(a.IsValid());
    EXPECT_TRUE(b.IsValid());
    EXPECT_TRUE(b.IsDone());
    EXPECT_EQ(b.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_EQ(b.Result(), 3);
    a.Release();  // an invalid handle releases nothing
    // A second decrement would have given -1, as a direct Release on an operation at 0 does.
    EXPECT_EQ(op->ReferenceCount(), 0);
}

TEST_F(OperationCoreTest, InvalidHandleIsDoneAndRefusesEverythingElse) {
    AsyncOperationHandle<int> typed;
    AsyncOperationHandle<> typeless;
    EXPECT_FALSE(typed.IsValid());
    EXPECT_TRUE(typed.IsDone());
    EXPECT_TRUE(typeless.IsDone());
    // An invalid handle counts as done, so waiting returns at once: int's default for the typed
    // handle, an empty box for the typeless one.
    EXPECT_EQ(typed.WaitForCompletion(), 0);
    EXPECT_FALSE(typeless.WaitForCompletion().HasValue());
    // Acquire and Release are ignored here rather than refused, unlike the accesses in the table
    // below.
    typed.Acquire();
    typed.Release();
    EXPECT_FALSE(typed.IsValid());
    // Going from typed to typeless is allowed on an invalid handle, while Convert in the other
    // direction throws.
    EXPECT_FALSE(AsyncOperationHandle<>(typed).IsValid());
    EXPECT_FALSE(typed.MoveNext());

    const std::string invalid = "Attempting to use an invalid operation handle";
    std::vector<std::pair<const char*, std::function<void()>>> uses = {
        {"Status", [&] { (void)typed.Status(); }},
        {"Result", [&] { (void)typed.Result(); }},
        {"OperationException", [&] { (void)typed.OperationException(); }},
        {"PercentComplete", [&] { (void)typed.PercentComplete(); }},
        {"Task", [&] { (void)typed.Task(); }},
        {"Tick", [&] { (void)typed.Tick(); }},
        {"GetDependencies", [&] { std::vector<AsyncOperationHandle<>> d; typed.GetDependencies(d); }},
        {"Completed", [&] { typed.Completed() += [](AsyncOperationHandle<int>) {}; }},
        {"Destroyed", [&] { typed.Destroyed() += [](AsyncOperationHandle<>) {}; }},
        {"typeless Status", [&] { (void)typeless.Status(); }},
        {"typeless Result", [&] { (void)typeless.Result(); }},
        {"typeless Completed", [&] { typeless.Completed() += [](AsyncOperationHandle<>) {}; }},
        {"Convert", [&] { (void)typeless.Convert<int>(); }},
    };
    // ThrownMessage returns an empty text when nothing is thrown, so an access that is let through
    // fails the comparison, and the streamed name tells which one it was.
    for (auto& [name, use] : uses) EXPECT_EQ(ThrownMessage(use), invalid) << name;
}

TEST_F(OperationCoreTest, HandlesCompareAndHashByOperationAcrossKinds) {
    auto op = std::make_shared<StepOperation<int>>(0);
    auto other = std::make_shared<StepOperation<int>>(0);
    AsyncOperationHandle<int> a = op->Handle(), b = op->Handle(), c = other->Handle();
    AsyncOperationHandle<> t = a;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(t == a);
    // Two handles without an operation are equal too.
    EXPECT_TRUE(AsyncOperationHandle<int>() == AsyncOperationHandle<int>());
    // Equal handles must hash alike, or a typed handle and its typeless copy would count as
    // different keys in an unordered container.
    EXPECT_EQ(std::hash<AsyncOperationHandle<int>>{}(a), std::hash<AsyncOperationHandle<>>{}(t));
    EXPECT_EQ(t.Convert<int>(), a);
}

TEST_F(OperationCoreTest, TextFormNamesTheOperationClassAndIsDone) {
    auto op = std::make_shared<StepOperation<int>>(0);
    AsyncOperationHandle<int> h = op->Handle();
    // The class name appears without its template argument, and the flag is written as True or
    // False with a capital.
    EXPECT_EQ(h.ToString(), "m_InternalOp: StepOperation, IsDone: False");
    op->Finish(1, true);
    EXPECT_EQ(h.ToString(), "m_InternalOp: StepOperation, IsDone: True");
    EXPECT_EQ(h.DebugName(), "AsyncOperationHandle");
}

TEST_F(OperationCoreTest, ConversionToAnotherResultTypeIsAnInvalidCast) {
    auto op = std::make_shared<StepOperation<int>>(0);
    AsyncOperationHandle<> h = op->HandleTypeless();
    // The match is exact, with no numeric conversion from int to float. It is checked before the
    // operation has any result, so it goes by the operation's declared type and not by a stored
    // value.
    EXPECT_THROW((void)h.Convert<float>(), engine::InvalidCastException);
    EXPECT_THROW(AsyncOperationHandle<long>(std::shared_ptr<IZeltAsyncOperation>(op)), engine::InvalidCastException);
    EXPECT_NO_THROW((void)h.Convert<int>());
}

// Here the operation's own type is BoxedValue, so every handle check passes and a mismatch shows
// up only when the box is opened.
TEST_F(OperationCoreTest, ReadingAStoredValueOfAnotherTypeIsAnInvalidCast) {
    auto op = std::make_shared<StepOperation<BoxedValue>>(0);
    op->Finish(BoxedValue::From(std::string("text")), true);
    EXPECT_EQ(op->Result().As<std::string>(), "text");
    EXPECT_THROW((void)op->Result().As<int>(), engine::InvalidCastException);
}

TEST_F(OperationCoreTest, WaitingOnAnUnstartedOperationIsRefused) {
    // One step would be enough to finish it, so a step count of 0 at the end proves that both
    // waits were refused before any stepping.
    auto op = std::make_shared<StepOperation<int>>(1, 2);
    EXPECT_EQ(ThrownMessage([&] { op->Handle().WaitForCompletion(); }), "Operation has not been started");
    // Queued but not running is refused the same way.
    Awaiter::Await(op);
    EXPECT_EQ(ThrownMessage([&] { op->WaitForCompletion(); }), "Operation has not been started");
    EXPECT_EQ(op->steps, 0);
}

TEST_F(OperationCoreTest, WaitForCompletionFinishesAStartedOperationThroughThePump) {
    ZeltManager rm;
    auto op = std::make_shared<StepOperation<int>>(3, 8);
    AsyncOperationHandle<int> h = rm.StartOperation(op, {});
    // No Frame call comes before this: the wait itself takes the operation through its three steps
    // and then returns 8.
    EXPECT_EQ(h.WaitForCompletion(), 8);
    EXPECT_EQ(op->steps, 3);
    EXPECT_TRUE(Awaiter::Queue().IsEmpty());
    EXPECT_EQ(h.WaitForCompletion(), 8);  // done: no further steps
    EXPECT_EQ(op->steps, 3);
}

TEST_F(OperationCoreTest, AFailingExecuteRunsAgainOnTheNextStepAndThePumpLogsIt) {
    ZeltManager rm;
    auto op = std::make_shared<ExecuteOperation>();
    op->throwInExecute = true;
    rm.StartOperation(op, {});
    // Has to exist before the frame runs, because the pump logs the exception instead of letting
    // it out of Frame().
    engine::LogCapture log;
    // Execute throws, the pump logs it and the operation stays queued without being marked as
    // executed, so the next frame tries again.
    Frame();
    EXPECT_FALSE(op->Executed());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "InvalidOperationException: execute failed"));
    op->throwInExecute = false;
    op->completeInExecute = true;
    Frame();
    // One failed run and one that completed.
    EXPECT_EQ(op->executed, 2);
    EXPECT_TRUE(op->Executed());
    EXPECT_TRUE(op->IsDone());
}

TEST_F(OperationCoreTest, DefaultStepRunsExecuteOnEveryStepUntilDone) {
    ZeltManager rm;
    auto op = std::make_shared<ExecuteOperation>();
    rm.StartOperation(op, {});
    Frame(3);
    // One run for each of the three frames. Having executed does not stop the default step, only
    // completion does, so an Execute that returns without completing must cope with being called
    // again.
    EXPECT_EQ(op->executed, 3);
    EXPECT_TRUE(op->Executed());
    EXPECT_FALSE(op->IsDone());
}

TEST_F(OperationCoreTest, DestroyedRunningOperationIsNoLongerStepped) {
    ZeltManager rm;
    auto op = std::make_shared<StepOperation<int>>(0);
    AsyncOperationHandle<int> h = rm.StartOperation(op, {});
    int completions = 0;
    h.Completed() += [&](AsyncOperationHandle<int>) { ++completions; };
    Frame();
    EXPECT_EQ(op->steps, 1);
    h.Acquire();
    // Destroys the operation while it still runs. This also makes `h` invalid, so the checks below
    // go through `op`.
    h.Release();
    EXPECT_FALSE(op->IsRunning());
    Frame(2);
    EXPECT_EQ(op->steps, 1);
    EXPECT_TRUE(Awaiter::Queue().IsEmpty());
    // Destruction is not a completion: subscribers to Completed hear nothing.
    EXPECT_EQ(completions, 0);
}

TEST_F(OperationCoreTest, ResumableWaitKeepsWaitingUntilDone) {
    auto op = std::make_shared<StepOperation<int>>(0);
    AsyncOperationHandle<int> h = op->Handle();
    // True means keep waiting. Current may be read meanwhile and gives the default 0 instead of
    // throwing.
    EXPECT_TRUE(h.MoveNext());
    EXPECT_EQ(h.Current(), 0);
    op->Finish(6, true);
    EXPECT_FALSE(h.MoveNext());
    EXPECT_EQ(h.Current(), 6);
    EXPECT_EQ(AsyncOperationHandle<>(h).Current().As<int>(), 6);
}

// --- tasks ---

ZeltTask<int> AddOne(AsyncOperationHandle<int> h, std::vector<std::string>& trace) {
    // The coroutine starts at once on the caller's stack, so this entry is written before AddOne
    // returns. It keeps only a reference to the trace, which must outlive the coroutine.
    trace.push_back("awaiting");
    int v = co_await h.Task();
    trace.push_back("resumed " + std::to_string(v));
    co_return v + 1;
}

TEST_F(OperationCoreTest, TaskContinuationsRunAfterTheCompletingCallReturns) {
    auto op = std::make_shared<StepOperation<int>>(0);
    std::vector<std::string> trace;
    ZeltTask<int> result = AddOne(op->Handle(), trace);
    op->Task().ContinueWith([&](int v) { trace.push_back("continued " + std::to_string(v)); });
    op->Completed() += [&](AsyncOperationHandle<int>) { trace.push_back("completed event"); };
    op->Finish(41, true);
    trace.push_back("Complete returned");
    // Finish has resolved the task, but the waiting coroutine is only queued, so its own task is
    // still open.
    EXPECT_FALSE(result.IsCompleted());
    TaskScheduler::Default().RunPending();
    // The event subscriber runs inside Finish, the task callbacks only in RunPending. Those keep
    // the order in which they were attached: AddOne's co_await first, then ContinueWith.
    EXPECT_EQ(trace, (std::vector<std::string>{"awaiting", "completed event", "Complete returned", "resumed 41",
                                               "continued 41"}));
    EXPECT_TRUE(result.IsCompleted());
    EXPECT_EQ(result.Result(), 42);
}

TEST_F(OperationCoreTest, TaskOfAFinishedOperationIsResolvedAtOnceAndShared) {
    auto op = std::make_shared<StepOperation<int>>(0);
    op->Finish(7, true);
    std::vector<std::string> trace;
    ZeltTask<int> result = AddOne(op->Handle(), trace);  // goes on without suspending
    EXPECT_TRUE(result.IsCompleted());
    EXPECT_EQ(result.Result(), 8);
    EXPECT_EQ(op->TaskTypeless().Result().As<int>(), 7);
    int seen = 0;
    // Unlike co_await, which goes straight on when the task is resolved, ContinueWith queues its
    // callback even then.
    op->Task().ContinueWith([&](int v) { seen = v; });
    EXPECT_EQ(seen, 0);  // scheduled, not run inside the call
    Frame();             // the pump's frame drains the continuation queue
    EXPECT_EQ(seen, 7);
}

// Stores the work without running it, so the test decides when a continuation happens.
class RecordingScheduler : public ITaskScheduler {
public:
    std::vector<std::function<void()>> posted;
    void Post(std::function<void()> work) override { posted.push_back(std::move(work)); }
};

TEST_F(OperationCoreTest, ContinuationsGoToTheInstalledScheduler) {
    RecordingScheduler scheduler;
    // Only the address of a local is installed, so it must be taken out again before this function
    // ends.
    TaskScheduler::SetCurrent(&scheduler);
    auto op = std::make_shared<StepOperation<int>>(0);
    int seen = 0;
    op->Task().ContinueWith([&](int v) { seen = v; });
    op->Finish(3, true);
    // Done before the ASSERT below, which returns from the test on failure and would leave a
    // dangling scheduler installed for later tests.
    TaskScheduler::SetCurrent(nullptr);
    // Must stop the test when it fails, since posted[0] is called further down.
    ASSERT_EQ(scheduler.posted.size(), 1u);
    EXPECT_EQ(TaskScheduler::Default().Pending(), 0u);
    scheduler.posted[0]();
    EXPECT_EQ(seen, 3);
}

}  // namespace
}  // namespace assets::testing
