/*
 * Drives operations that are built on others, namely chains, groups, provider operations and
 * instances, and checks their status, result, error and clean-up. Operations start unfinished and
 * are moved on by Frame(), Tick() or WaitForCompletion(), even those created as completed. Results
 * and failures flow from a dependency into the operation that uses it. Handles are reference
 * counted, so tests of clean-up take a reference and release it again, which brings the count to
 * zero and destroys the operation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "OperationTestSupport.h"
#include "assets/operations/GroupOperation.h"
#include "assets/operations/InstanceOperation.h"
#include "assets/operations/ProviderOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace assets::testing {
namespace {

class CompositeOperationsTest : public PumpTest {
protected:
    ZeltManager rm;

    // Starts an operation with an empty dependency handle, so it can be stepped at once.
    AsyncOperationHandle<int> Started(std::shared_ptr<StepOperation<int>> op) { return rm.StartOperation(op, {}); }
};

TEST_F(CompositeOperationsTest, CompletedOperationFinishesOnItsFirstStep) {
    // The message decides the outcome: an empty one means success, a non-empty one failure. The
    // result is kept in both cases, so the failed operation still returns 6.
    AsyncOperationHandle<int> ok = rm.CreateCompletedOperation<int>(5, "");
    AsyncOperationHandle<int> failed = rm.CreateCompletedOperation<int>(6, "went wrong");
    EXPECT_FALSE(ok.IsDone());
    // One operation is stepped by hand and the other is left to the frame, which covers both ways
    // of finishing.
    EXPECT_TRUE(ok.Tick());
    EXPECT_EQ(ok.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_EQ(ok.Result(), 5);
    Frame();
    EXPECT_EQ(failed.Status(), ZeltAsyncOperationStatus::Failed);
    EXPECT_EQ(failed.Result(), 6);
    EXPECT_EQ(MessageOf(failed.OperationException()), "went wrong");
    // An exception passed in directly is kept as it is, with no message wrapped around it.
    auto withException = rm.CreateCompletedOperationWithException<int>(1, std::make_exception_ptr(engine::Exception("e")));
    withException.WaitForCompletion();
    EXPECT_EQ(MessageOf(withException.OperationException()), "e");
}

TEST_F(CompositeOperationsTest, ChainOnAFailedDependencyStillCallsItsCallback) {
    auto dep = rm.CreateCompletedOperation<int>(0, "dependency failed");
    int calls = 0;
    // The callback receives the failed dependency and decides what to do about it. The chain then
    // takes its outcome from the operation the callback returns, which is how it can recover.
    auto chain = rm.CreateChainOperation<std::string>(dep, [&](AsyncOperationHandle<> d) {
        ++calls;
        EXPECT_EQ(d.Status(), ZeltAsyncOperationStatus::Failed);
        return rm.CreateCompletedOperation<std::string>("recovered", "");
    });
    // One frame is enough for the dependency, the callback and the operation it returns.
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(chain.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_EQ(chain.Result(), "recovered");
}

TEST_F(CompositeOperationsTest, ChainTakesTheFailureOfItsWrappedOperation) {
    auto dep = rm.CreateCompletedOperation<int>(2, "");
    // The second template argument types the handle given to the callback, so it can read the
    // result directly: 2 * 10 = 20.
    auto chain = rm.CreateChainOperation<int, int>(dep, [&](AsyncOperationHandle<int> d) {
        return rm.CreateCompletedOperation<int>(d.Result() * 10, "inner failure");
    });
    // The wrapped operation's result is passed on even though it failed, so a result alone doesn't
    // prove success.
    EXPECT_EQ(chain.WaitForCompletion(), 20);
    EXPECT_EQ(chain.Status(), ZeltAsyncOperationStatus::Failed);
    std::exception_ptr e = chain.OperationException();
    EXPECT_EQ(MessageOf(e), "ChainOperation failed because dependent operation failed");
    try {
        // An exception_ptr can't be inspected, so it is rethrown to reach the inner exception,
        // where the original cause is kept.
        std::rethrow_exception(e);
    } catch (const engine::Exception& ex) {
        EXPECT_EQ(MessageOf(ex.InnerException()), "inner failure");
    }
}

TEST_F(CompositeOperationsTest, ChainWithoutADependencyOrWrappedOperationFails) {
    auto noDependency = rm.CreateChainOperation<int>(AsyncOperationHandle<>(), [&](AsyncOperationHandle<>) {
        return rm.CreateCompletedOperation<int>(1, "");
    });
    // The dependency is fine here; it is the invalid handle returned by the callback that fails
    // the chain.
    auto noWrapped = rm.CreateChainOperation<int>(rm.CreateCompletedOperation<int>(1, ""),
                                                  [](AsyncOperationHandle<>) { return AsyncOperationHandle<int>(); });
    Frame();
    for (auto* h : {&noDependency, &noWrapped}) {
        EXPECT_EQ(h->Status(), ZeltAsyncOperationStatus::Failed);
        // With no underlying exception to wrap, the message is built from the operation's own id.
        EXPECT_EQ(MessageOf(h->OperationException()), h->InternalOp()->Id() + " load failure");
    }
}

TEST_F(CompositeOperationsTest, ChainWaitFinishesAnUnsteppedDependencyAndTheWrappedOperation) {
    auto dep = std::make_shared<StepOperation<int>>(3, 4);
    auto chain = rm.CreateChainOperation<int, int>(Started(dep), [&](AsyncOperationHandle<int> d) {
        auto wrapped = std::make_shared<StepOperation<int>>(2, d.Result() + 1);
        return Started(wrapped);
    });
    // No frame runs in this test, so the wait itself has to step both operations: the dependency
    // takes three steps to give 4, then the wrapped one takes two to give 4 + 1 = 5.
    EXPECT_EQ(chain.WaitForCompletion(), 5);
    EXPECT_TRUE(dep->IsDone());
    EXPECT_EQ(chain.Status(), ZeltAsyncOperationStatus::Succeeded);
}

TEST_F(CompositeOperationsTest, ChainWhoseCallbackReturnsAFinishedOperationCompletesWithIt) {
    auto finished = rm.CreateCompletedOperation<int>(9, "");
    // Finished before the chain ever sees it, so no completion is still to come; the chain has to
    // notice that the operation is already done or it would wait forever.
    finished.WaitForCompletion();
    auto chain = rm.CreateChainOperation<int>(rm.CreateCompletedOperation<int>(0, ""),
                                              [&](AsyncOperationHandle<>) { return finished; });
    Frame();
    EXPECT_TRUE(chain.IsDone());
    EXPECT_EQ(chain.Result(), 9);
}

TEST_F(CompositeOperationsTest, ChainCallbackErrorLeavesItUnexecutedAndIsRetried) {
    int calls = 0;
    auto chain = rm.CreateChainOperation<int>(rm.CreateCompletedOperation<int>(0, ""), [&](AsyncOperationHandle<>) {
        // Only the first call throws, so the second attempt shows that the callback is run again.
        if (++calls == 1) throw engine::InvalidOperationException("callback failed");
        return rm.CreateCompletedOperation<int>(3, "");
    });
    engine::LogCapture log;
    Frame();
    // The exception is logged and doesn't escape from Frame(), and the chain is left unfinished
    // instead of failed. A callback that can throw must therefore tolerate being called more than
    // once.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "InvalidOperationException: callback failed"));
    EXPECT_FALSE(chain.IsDone());
    Frame();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(chain.Result(), 3);
}

TEST_F(CompositeOperationsTest, ChainProgressAveragesDependencyAndWrappedOperation) {
    auto dep = std::make_shared<StepOperation<int>>(2);
    dep->progress = 0.4f;
    // With zero steps the operation doesn't finish by being stepped, so its progress stays at the
    // value set here.
    auto wrapped = std::make_shared<StepOperation<int>>(0);
    wrapped->progress = 0.2f;
    auto chain = rm.CreateChainOperation<int>(Started(dep), [&](AsyncOperationHandle<>) { return Started(wrapped); });
    // A wrapped operation that doesn't exist yet counts as 1.0, giving 0.7. Once it exists the
    // average drops to 0.3, so a chain's progress can go backwards.
    EXPECT_FLOAT_EQ(chain.PercentComplete(), 0.5f * (0.4f + 1.0f));  // no wrapped operation yet
    Frame(2);
    EXPECT_FLOAT_EQ(chain.PercentComplete(), 0.5f * (0.4f + 0.2f));
}

TEST_F(CompositeOperationsTest, DestroyingAChainReleasesWrappedThenDependency) {
    auto dep = rm.CreateCompletedOperation<int>(1, "");
    AsyncOperationHandle<int> wrapped;
    auto chain = rm.CreateChainOperation<int>(dep, [&](AsyncOperationHandle<>) {
        wrapped = rm.CreateCompletedOperation<int>(2, "");
        return wrapped;
    });
    chain.WaitForCompletion();
    std::vector<std::string> order;
    // These are the references that the chain gives up when it is destroyed, which brings both
    // counts to zero and fires the Destroyed events.
    dep.Acquire();
    wrapped.Acquire();
    dep.Destroyed() += [&](AsyncOperationHandle<>) { order.push_back("dependency"); };
    wrapped.Destroyed() += [&](AsyncOperationHandle<>) { order.push_back("wrapped"); };
    chain.Acquire();
    // The events fire inside this call, so the order can be read straight afterwards. The wrapped
    // operation goes first, as it may have been built on the dependency.
    rm.Release(chain);
    EXPECT_EQ(order, (std::vector<std::string>{"wrapped", "dependency"}));
}

TEST_F(CompositeOperationsTest, GroupCompletesWhenEveryMemberHasFinished) {
    auto a = std::make_shared<StepOperation<int>>(2, 1);
    auto b = std::make_shared<StepOperation<int>>(4, 2);
    std::vector<AsyncOperationHandle<>> members{Started(a), Started(b)};
    auto group = rm.CreateGenericGroupOperation(members);
    members.clear();  // the group keeps its own copy
    Frame(1);  // the pump and the group step each member: a is done after its second step
    EXPECT_FALSE(group.IsDone());
    EXPECT_FLOAT_EQ(group.PercentComplete(), 0.5f);
    Frame(1);  // b's fourth step
    EXPECT_TRUE(group.IsDone());
    EXPECT_EQ(group.Status(), ZeltAsyncOperationStatus::Succeeded);
    ASSERT_EQ(group.Result()->size(), 2u);
    // Members are untyped handles, so their results come back boxed and have to be read with the
    // right type.
    EXPECT_EQ(group.Result()->at(1).Result().As<int>(), 2);
    std::vector<AsyncOperationHandle<>> deps;
    group.GetDependencies(deps);
    // The result and the dependencies are the same handles in the same order.
    EXPECT_EQ(deps, *group.Result());
}

TEST_F(CompositeOperationsTest, GroupWithAFailedMemberFailsAndStillListsEveryMember) {
    auto ok = rm.CreateCompletedOperation<int>(1, "");
    auto bad = rm.CreateCompletedOperation<int>(2, "bad");
    auto group = rm.CreateGenericGroupOperation({ok, bad});
    Frame();
    EXPECT_EQ(group.Status(), ZeltAsyncOperationStatus::Failed);
    // The group reports a general message and not "bad"; the cause has to be looked up in the
    // failed member.
    EXPECT_EQ(MessageOf(group.OperationException()), group.InternalOp()->Id() + " load failure");
    // The result is filled in on failure too, which is what makes that lookup possible.
    EXPECT_EQ(*group.Result(), (std::vector<AsyncOperationHandle<>>{ok, bad}));
}

TEST_F(CompositeOperationsTest, EmptyGroupSucceedsOnItsFirstStep) {
    auto group = rm.CreateGenericGroupOperation({});
    // Before the group completes, its progress is an average over no members, 0 / 0, so code that
    // shows progress must expect NaN.
    EXPECT_TRUE(std::isnan(group.PercentComplete()));
    Frame();
    EXPECT_EQ(group.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_TRUE(group.Result()->empty());
}

TEST_F(CompositeOperationsTest, GroupCountsAnInvalidMemberAsFinishedAndFails) {
    auto ok = rm.CreateCompletedOperation<int>(1, "");
    // Counting the invalid handle as finished keeps the group from waiting forever, while its
    // failure still shows in the status.
    auto group = rm.CreateGenericGroupOperation({ok, AsyncOperationHandle<>()});
    Frame();
    EXPECT_TRUE(group.IsDone());
    EXPECT_EQ(group.Status(), ZeltAsyncOperationStatus::Failed);
}

TEST_F(CompositeOperationsTest, GroupCountsAMemberListedTwiceTwice) {
    auto slow = std::make_shared<StepOperation<int>>(0);
    AsyncOperationHandle<> h = Started(slow);
    auto group = rm.CreateGenericGroupOperation({h, h});
    Frame();
    slow->progress = 0.5f;
    // Both entries count: (0.5 + 0.5) / 2 = 0.5. Counting the shared operation once would give
    // 0.25.
    EXPECT_FLOAT_EQ(group.PercentComplete(), 0.5f);
    // A single finish completes both entries, and the group hears of it at once without another
    // frame.
    slow->Finish(1, true);
    EXPECT_TRUE(group.IsDone());
    EXPECT_EQ(group.Status(), ZeltAsyncOperationStatus::Succeeded);
}

TEST_F(CompositeOperationsTest, DestroyingAGroupLeavesItsMembers) {
    auto member = std::make_shared<StepOperation<int>>(0);
    auto group = rm.CreateGenericGroupOperation({Started(member)}, /*releasedCachedOpOnComplete=*/true);
    Frame();
    // A started operation has a count of zero until someone acquires it, so a reference is taken
    // first for the release to drop.
    group.Acquire();
    rm.Release(group);
    // The group doesn't own its members: destroying it neither stops them nor takes a reference
    // from them, even with the flag above set.
    EXPECT_TRUE(member->IsRunning());
    EXPECT_EQ(member->ReferenceCount(), 0);
}

// Makes the executed flag readable from a test.
struct ExposedProviderOperation : ProviderOperation<int> {
    bool Executed() const { return HasExecuted(); }
};

TEST_F(CompositeOperationsTest, ProviderIsConsumedOnEveryStepUntilItCompletes) {
    auto provider = std::make_shared<TableProvider>();
    provider->stepsToFinish = 3;
    // Answers every key with 11, so the test depends only on how often the provider is asked.
    provider->lookup = [](const std::string&) { return BoxedValue::From(11); };
    auto op = std::make_shared<ExposedProviderOperation>();
    // Must come before the start, since the first step already needs the location and the
    // provider.
    op->Init(std::make_shared<TestLocation>("a", provider->ProviderId()), provider);
    AsyncOperationHandle<int> h = rm.StartOperation(op, {});
    Frame(2);
    // The provider is called again on each step while it is unfinished, so it has to cope with
    // repeated calls for the same operation: two after two frames, three when it completes.
    EXPECT_EQ(provider->consumed, 2);
    EXPECT_FALSE(h.IsDone());
    Frame();
    EXPECT_EQ(provider->consumed, 3);
    EXPECT_EQ(h.Result(), 11);
    // The flag stays false even after completion, so it can't be used to tell whether a provider
    // operation is done.
    EXPECT_FALSE(op->Executed());
}

TEST_F(CompositeOperationsTest, ProviderMessageBecomesTheExceptionEvenWhenEmpty) {
    auto op = std::make_shared<ProviderOperation<int>>();
    // Completed directly, without a manager or a provider. On failure even an empty message
    // becomes an exception, so callers test for the exception and not for its text.
    op->ProviderComplete(BoxedValue(), false, "");
    EXPECT_EQ(op->Status(), ZeltAsyncOperationStatus::Failed);
    ASSERT_NE(op->OperationException(), nullptr);
    EXPECT_EQ(MessageOf(op->OperationException()), "");
    auto ok = std::make_shared<ProviderOperation<int>>();
    // On success the message is dropped and no exception is created.
    ok->ProviderComplete(4, true, "ignored");
    EXPECT_EQ(ok->OperationException(), nullptr);
    EXPECT_EQ(ok->Result(), 4);
}

// Makes instances from templates, recording what it is asked to take back.
class RecordingInstanceProvider : public IZeltInstanceProvider {
public:
    std::vector<engine::GameObject*> released;
    engine::GameObject* ProvideInstance(ZeltManager&, AsyncOperationHandle<engine::Ref<engine::GameObject>> prefab,
                                        const ZeltInstantiationParameters& parameters) override {
        // Needs a live template: with a failed dependency the instance operation fails before it
        // gets here.
        return parameters.Instantiate(*prefab.Result().get());
    }
    void ReleaseInstance(ZeltManager&, engine::GameObject* instance) override {
        // Only records the pointer and destroys nothing, so it can still be compared after the
        // release.
        released.push_back(instance);
    }
};

TEST_F(CompositeOperationsTest, InstanceOfAFailedTemplateFailsAndStillReleasesOnDestroy) {
    auto provider = std::make_shared<RecordingInstanceProvider>();
    auto dep = rm.CreateCompletedOperation<engine::Ref<engine::GameObject>>({}, "can not load x");
    // The dependency has already failed by the time the instance operation starts.
    dep.WaitForCompletion();
    auto op = std::make_shared<InstanceOperation>();
    op->Init(&rm, provider, ZeltInstantiationParameters(), dep);
    // The same dependency is passed twice: Init() names where the template comes from, and the
    // start makes the operation wait for it.
    auto h = rm.StartOperation(op, dep);
    Frame();
    EXPECT_EQ(h.Status(), ZeltAsyncOperationStatus::Failed);
    // The dependency's message is embedded in the new one, followed by a full stop.
    EXPECT_EQ(MessageOf(h.OperationException()), "Dependency operation failed with Exception: can not load x.");
    h.Acquire();
    rm.Release(h);
    // The provider is called on destruction even when no instance was made, so an implementation
    // must accept null.
    EXPECT_EQ(provider->released, (std::vector<engine::GameObject*>{nullptr}));
}

TEST_F(CompositeOperationsTest, InstanceIsMadeFromTheTemplateAndHandedBackOnDestroy) {
    engine::Runtime rt;
    auto* prefab = engine::GameObject::CreateTemplate("Piece");
    auto provider = std::make_shared<RecordingInstanceProvider>();
    auto dep = rm.CreateCompletedOperation<engine::Ref<engine::GameObject>>(engine::Ref<engine::GameObject>(prefab), "");
    auto op = std::make_shared<InstanceOperation>();
    // Position (1, 2, 0), no rotation and no parent, so the instance's own position can be checked
    // directly.
    op->Init(&rm, provider, ZeltInstantiationParameters({1, 2, 0}, engine::Quaternion::identity(), nullptr), dep);
    auto h = rm.StartOperation(op, dep);
    Frame();  // the dependency is visited first and is done when the instance operation runs
    ASSERT_EQ(h.Status(), ZeltAsyncOperationStatus::Succeeded);
    engine::GameObject* instance = h.Result().get();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->name(), "Piece(Clone)");
    EXPECT_EQ(instance->transform().position().x, 1);
    // The operation remembers the scene its instance was placed in.
    EXPECT_EQ(op->InstanceScene(), instance->scene());
    h.Acquire();
    rm.Release(h);
    EXPECT_EQ(provider->released, (std::vector<engine::GameObject*>{instance}));
}

}  // namespace
}  // namespace assets::testing
