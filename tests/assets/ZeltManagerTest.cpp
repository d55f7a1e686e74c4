/*
 * Exercises the manager that turns locations into asynchronous operations: sharing and caching of
 * loads, provider choice, grouped loads, ready-made results and instantiation. Requests mostly go
 * to one TableProvider that answers from the fixture's assets map, though some tests swap its
 * lookup or bring their own manager or provider. A request returns a handle at once and the load
 * finishes later, so results are read after Frame() or WaitForCompletion(). The provider's
 * consumed counter and CachedOperationCount() show whether a request reused earlier work.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "OperationTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace assets::testing {
namespace {

// A separate type gives a provider id different from TableProvider's, which the provider choice
// test relies on.
class SecondProvider : public TableProvider {};

class ZeltManagerTest : public PumpTest {
protected:
    ZeltManager rm;
    std::shared_ptr<TableProvider> provider = std::make_shared<TableProvider>();
    // Read through the lookup at load time, not copied into the provider, so a test can erase an
    // entry before loading to make that one location fail.
    std::map<std::string, std::string> assets{{"a", "alpha"}, {"b", "beta"}, {"c", "gamma"}};

    void SetUp() override {
        PumpTest::SetUp();
        // Requests that name the type only at run time need it registered.
        OperationTypeRegistry::Register<std::string>();
        provider->lookup = [this](const std::string& id) {
            auto it = assets.find(id);
            // An unknown id yields an empty BoxedValue, and the load of that location then ends as
            // Failed.
            return it == assets.end() ? BoxedValue() : BoxedValue::From(it->second);
        };
        rm.ResourceProviders().Add(provider);
    }
    // Calls with the same id and type build distinct objects with equal identity, so they meet in
    // one cache entry. For "a" the identity is "guid-a", then "a", then the type's full name.
    std::shared_ptr<IZeltLocation> Loc(const std::string& id, const engine::TypeInfo* type = &engine::TypeOf<std::string>()) {
        return std::make_shared<TestLocation>(id, provider->ProviderId(), type, "guid-" + id);
    }
    IList<std::shared_ptr<IZeltLocation>> Locs(std::vector<std::string> ids) {
        auto list = MakeList<std::shared_ptr<IZeltLocation>>();
        for (auto& id : ids) list->push_back(Loc(id));
        return list;
    }
};

TEST_F(ZeltManagerTest, RequestsForOneLocationShareOneOperation) {
    auto location = Loc("a");
    auto first = rm.ProvideResource<std::string>(location);
    auto second = rm.ProvideResource<std::string>(Loc("a"));  // an equal location, another object
    EXPECT_EQ(first, second);
    EXPECT_EQ(rm.CachedOperationCount(), 1u);
    Frame();
    EXPECT_EQ(provider->consumed, 1);
    EXPECT_EQ(first.Result(), "alpha");
}

// A finished load stays in the cache, and a later request gets a fresh operation that carries its
// outcome. That operation still needs a frame before it is done, but the provider is not asked
// again, so consumed stays at 1. The reference count of 0 shows that requesting a resource does
// not acquire it.
TEST_F(ZeltManagerTest, RequestAfterTheSharedOperationFinishedGetsANewReadyOperation) {
    auto first = rm.ProvideResource<std::string>(Loc("a"));
    Frame();
    auto later = rm.ProvideResource<std::string>(Loc("a"));
    EXPECT_NE(later, first);
    EXPECT_FALSE(later.IsDone());
    Frame();
    EXPECT_EQ(later.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_EQ(later.Result(), "alpha");
    EXPECT_EQ(provider->consumed, 1);
    EXPECT_EQ(rm.CachedOperationCount(), 1u);  // the ready operation is not cached
    EXPECT_EQ(first.InternalOp()->ReferenceCount(), 0);
}

// Nothing was acquired, so there is no reference for Release to give back; the entry stays and the
// next request still shares the operation.
TEST_F(ZeltManagerTest, ReleaseWithoutAcquireKeepsTheCacheEntry) {
    auto first = rm.ProvideResource<std::string>(Loc("a"));
    rm.Release(first);
    EXPECT_TRUE(first.IsValid());  // the manager releases a copy
    EXPECT_EQ(rm.CachedOperationCount(), 1u);
    EXPECT_EQ(rm.ProvideResource<std::string>(Loc("a")), first);
}

// Acquire raises the count from 0 to 1 and Release brings it back to 0, which is what removes the
// entry. Compare the test above, where the count never rose.
TEST_F(ZeltManagerTest, AcquireThenReleaseRemovesTheCacheEntry) {
    auto first = rm.ProvideResource<std::string>(Loc("a"));
    rm.Acquire(first);
    rm.Release(first);
    EXPECT_EQ(rm.CachedOperationCount(), 0u);
    auto next = rm.ProvideResource<std::string>(Loc("a"));
    EXPECT_NE(next, first);
    EXPECT_EQ(rm.CachedOperationCount(), 1u);
    Frame();
    EXPECT_EQ(provider->consumed, 1);  // the destroyed one is no longer stepped
    EXPECT_EQ(next.Result(), "alpha");
}

// A failure is kept like a success: the second request reports the stored error without another
// load, as consumed at 1 shows. Asking again is therefore no way to retry.
TEST_F(ZeltManagerTest, RequestAfterAFailedLoadFailsToo) {
    auto first = rm.ProvideResource<std::string>(Loc("missing"));
    Frame();
    auto later = rm.ProvideResource<std::string>(Loc("missing"));
    Frame();
    EXPECT_EQ(later.Status(), ZeltAsyncOperationStatus::Failed);
    EXPECT_EQ(MessageOf(later.OperationException()), "missing missing");
    EXPECT_EQ(provider->consumed, 1);
}

// The untyped request comes first and creates the entry; the typed one must find it. Equal handles
// prove that a null type was resolved to std::string before the operation was made.
TEST_F(ZeltManagerTest, RequestWithoutTypeUsesTheProviderDefaultAndTheSameCacheEntry) {
    auto untyped = rm.ProvideResource(Loc("a"), nullptr);
    EXPECT_EQ(untyped, AsyncOperationHandle<>(rm.ProvideResource<std::string>(Loc("a"))));
    Frame();
    EXPECT_EQ(untyped.InternalOp()->ResultType(), &engine::TypeOf<std::string>());
    EXPECT_EQ(untyped.Convert<std::string>().Result(), "alpha");
}

// The cache identity uses the type named by the location, not the type asked for in the call. Both
// requests therefore reach the same std::string operation, and the handle for BoxedValue cannot be
// made from it.
TEST_F(ZeltManagerTest, CachedOperationOfAnotherResultTypeCannotBeReadTyped) {
    rm.ProvideResource<std::string>(Loc("a"));
    EXPECT_THROW(rm.ProvideResource<BoxedValue>(Loc("a")), engine::InvalidCastException);
}

// A provider has to match the location's provider id and also accept the type through canProvide.
// A successful choice is remembered, while a failed search is not, so a provider added later can
// still be found.
TEST_F(ZeltManagerTest, ProviderChoiceFollowsIdAndCanProvideAndIsRemembered) {
    auto location = Loc("a");
    EXPECT_EQ(rm.GetResourceProvider(nullptr, nullptr), nullptr);
    auto other = std::make_shared<SecondProvider>();
    auto forOther = std::make_shared<TestLocation>("a", other->ProviderId());
    EXPECT_EQ(rm.GetResourceProvider(&engine::TypeOf<int>(), forOther.get()), nullptr);
    rm.ResourceProviders().Add(other);  // registered late: found now, nothing was stored before
    EXPECT_EQ(rm.GetResourceProvider(&engine::TypeOf<int>(), forOther.get()), other);

    // Refuses int alone, so the same location gets no provider for int but does get one for float.
    provider->canProvide = [](const engine::TypeInfo* t, const IZeltLocation*) { return t != &engine::TypeOf<int>(); };
    EXPECT_EQ(rm.GetResourceProvider(&engine::TypeOf<int>(), location.get()), nullptr);
    EXPECT_EQ(rm.GetResourceProvider(&engine::TypeOf<float>(), location.get()), provider);
    rm.ResourceProviders().Remove(provider);
    EXPECT_EQ(rm.GetResourceProvider(&engine::TypeOf<float>(), location.get()), provider);  // choices stay
}

// With no matching provider the request still returns a handle, and the failure shows up in its
// status after a frame. The untyped request gives an operation of BoxedValue, although the
// location names std::string. Neither failure enters the cache.
TEST_F(ZeltManagerTest, NoProviderGivesAFailedOperationOfTheRequestedType) {
    auto location = std::make_shared<TestLocation>("a", std::string("nobody"), &engine::TypeOf<std::string>());
    auto h = rm.ProvideResource<std::string>(location);
    auto untyped = rm.ProvideResource(location, nullptr);
    Frame();
    EXPECT_EQ(h.Status(), ZeltAsyncOperationStatus::Failed);
    EXPECT_EQ(MessageOf(h.OperationException()), "");
    EXPECT_NO_THROW(untyped.Convert<BoxedValue>());
    EXPECT_EQ(rm.CachedOperationCount(), 0u);
}

// These errors are thrown by the call itself, before any frame runs, unlike load errors, which are
// stored in the operation.
TEST_F(ZeltManagerTest, AbsentArgumentsAreRefusedAtTheCall) {
    try {
        rm.ProvideResource<std::string>(nullptr);
        ADD_FAILURE();
    } catch (const engine::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "location");
    }
    EXPECT_EQ(ThrownMessage([&] { rm.StartOperationTypeless(nullptr, {}); }), "Invalid Operation");
    EXPECT_EQ(ThrownMessage([&] { rm.ProvideScene(nullptr, Loc("a"), engine::LoadSceneMode::Single, true, 0); }),
              "sceneProvider is null");
    EXPECT_EQ(ThrownMessage([&] { rm.ProvideInstance(nullptr, Loc("a"), {}); }),
              "provider is null.  Assign a valid IInstanceProvider object before using.");
}

TEST_F(ZeltManagerTest, RuntimeTypesWithoutARegisteredOperationTypeAreRefused) {
    struct Unregistered {};
    // The null type makes the manager take the type from run-time data, and an operation for it
    // can be built only if that type was registered, as SetUp does for std::string.
    EXPECT_THROW(rm.ProvideResource(Loc("a", &engine::TypeOf<Unregistered>()), nullptr), engine::InvalidOperationException);
}

TEST_F(ZeltManagerTest, ProvideResourcesCollectsEveryResultAndCallsBackPerItem) {
    std::vector<std::string> seen;
    auto h = rm.ProvideResources<std::string>(Locs({"a", "b", "c"}), [&](std::string v) { seen.push_back(v); });
    Frame();
    ASSERT_EQ(h.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_EQ(*h.Result(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"alpha", "beta", "gamma"}));
}

// The flag decides what survives when one of three loads fails. With false the list is kept and
// b's slot holds a default string, so positions still match the request; with true the result is
// null. The status is Failed in both cases, so callers who want the partial list must look at the
// result too.
TEST_F(ZeltManagerTest, ProvideResourcesWithAFailedMiddleMember) {
    assets.erase("b");
    struct Case {
        bool releaseDependenciesOnFailure;
        bool listKept;
        std::string message;
    };
    const Case cases[] = {
        {false, true, "Partial success in ProvideResources.  Some items failed to load. See earlier logs for more info."},
        {true, false, "ProvideResources failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A new manager for each case starts with an empty cache, so the second case cannot reuse
        // operations left by the first.
        ZeltManager fresh;
        fresh.ResourceProviders().Add(provider);
        auto h = fresh.ProvideResources<std::string>(Locs({"a", "b", "c"}), c.releaseDependenciesOnFailure, {});
        h.WaitForCompletion();
        EXPECT_EQ(h.Status(), ZeltAsyncOperationStatus::Failed);
        if (c.listKept) {
            ASSERT_NE(h.Result(), nullptr);
            EXPECT_EQ(*h.Result(), (std::vector<std::string>{"alpha", "", "gamma"}));
        } else {
            EXPECT_EQ(h.Result(), nullptr);
        }
        // The chain reports the failure of the collected result, which carries the group's.
        std::vector<std::string> messages;
        // Walks from the outermost error inwards: each is rethrown so that its inner exception can
        // be read, and a null inner exception ends the loop.
        for (std::exception_ptr e = h.OperationException(); e;) {
            messages.push_back(MessageOf(e));
            try {
                std::rethrow_exception(e);
            } catch (const engine::Exception& ex) {
                e = ex.InnerException();
            }
        }
        ASSERT_EQ(messages.size(), 3u);
        EXPECT_EQ(messages[0], "ChainOperation failed because dependent operation failed");
        EXPECT_EQ(messages[1], c.message);
        EXPECT_NE(messages[2].find(" load failure"), std::string::npos);
    }
}

// An empty list is a valid request that succeeds with an empty, non-null result. A null list is an
// error, but it is reported through the operation and not thrown at the call.
TEST_F(ZeltManagerTest, ProvideResourcesOverAnEmptyOrAbsentList) {
    auto empty = rm.ProvideResources<std::string>(MakeList<std::shared_ptr<IZeltLocation>>());
    auto absent = rm.ProvideResources<std::string>(nullptr);
    Frame();
    EXPECT_EQ(empty.Status(), ZeltAsyncOperationStatus::Succeeded);
    ASSERT_NE(empty.Result(), nullptr);
    EXPECT_TRUE(empty.Result()->empty());
    EXPECT_EQ(absent.Status(), ZeltAsyncOperationStatus::Failed);
    EXPECT_EQ(MessageOf(absent.OperationException()), "Null Location");
}

// Repeats are not merged: the group keeps one slot per requested location, here two equal handles
// to one shared operation, and the callback runs once per slot.
TEST_F(ZeltManagerTest, GroupHoldsARepeatedLocationTwiceAndCallsBackTwice) {
    int calls = 0;
    auto group = rm.ProvideResourceGroup({Loc("a"), Loc("a")}, &engine::TypeOf<std::string>(),
                                         [&](AsyncOperationHandle<>) { ++calls; });
    Frame();
    ASSERT_EQ(group.Result()->size(), 2u);
    EXPECT_EQ(group.Result()->at(0), group.Result()->at(1));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(group.Status(), ZeltAsyncOperationStatus::Succeeded);
}

TEST_F(ZeltManagerTest, GroupStopsAtALocationThatIsRefused) {
    // Locations are requested in order, so "a" is already started when the null one throws, and
    // "b" is never reached.
    EXPECT_THROW(rm.ProvideResourceGroup({Loc("a"), nullptr, Loc("b")}, nullptr, {}), engine::ArgumentNullException);
    EXPECT_EQ(Awaiter::Queue().Count(), 1u);  // the first location's operation keeps running; no group
}

TEST_F(ZeltManagerTest, CompletedOperationFactories) {
    auto ok = rm.CreateCompletedOperation<int>(3, "");
    // A non-empty error text makes the operation Failed with exactly that text, yet the value 4
    // passed along with it can still be read.
    auto failed = rm.CreateCompletedOperation<int>(4, "exactly this");
    auto erased = rm.CreateCompletedOperation(BoxedValue::From(std::string("x")), "");
    // Naming the type gives an operation of std::string that converts to a typed handle. The
    // overload above has no type, so its value stays boxed and must be unpacked with As.
    auto ofType = rm.CreateCompletedOperation(BoxedValue::From(std::string("y")), &engine::TypeOf<std::string>(), "");
    Frame();
    EXPECT_EQ(ok.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_EQ(failed.Status(), ZeltAsyncOperationStatus::Failed);
    EXPECT_EQ(failed.Result(), 4);
    EXPECT_EQ(MessageOf(failed.OperationException()), "exactly this");
    EXPECT_EQ(erased.Convert<BoxedValue>().Result().As<std::string>(), "x");
    EXPECT_EQ(ofType.Convert<std::string>().Result(), "y");
}

// The dependency passed here never finishes, yet the operation completes in the next frame.
// StartOperation marks it running without stepping it, and it does not hold it back until the
// dependency is done, so callers must not rely on it for ordering.
TEST_F(ZeltManagerTest, StartedOperationsAreSteppedFromTheNextPassWhateverTheDependency) {
    auto op = std::make_shared<StepOperation<int>>(1, 1);
    auto never = std::make_shared<StepOperation<int>>(0);
    auto h = rm.StartOperation(op, AsyncOperationHandle<>(never->Handle()));
    EXPECT_TRUE(op->IsRunning());
    EXPECT_EQ(op->steps, 0);
    Frame();
    EXPECT_TRUE(h.IsDone());
}

TEST_F(ZeltManagerTest, InstanceIsMadeFromTheCachedTemplate) {
    engine::Runtime rt;
    auto* prefab = engine::GameObject::CreateTemplate("Piece");
    // Replaces the map lookup: whatever the id, the load now yields the template object.
    provider->lookup = [&](const std::string&) { return BoxedValue::From(engine::Ref<engine::GameObject>(prefab)); };
    // Minimal provider that clones the loaded template with the given parameters. The "(Clone)"
    // suffix checked below shows that the result is a copy and not the template itself.
    struct Instances : IZeltInstanceProvider {
        engine::GameObject* ProvideInstance(ZeltManager&, AsyncOperationHandle<engine::Ref<engine::GameObject>> t,
                                            const ZeltInstantiationParameters& p) override {
            return p.Instantiate(*t.Result().get());
        }
        void ReleaseInstance(ZeltManager&, engine::GameObject*) override {}
    };
    auto location = Loc("Piece", &engine::TypeOf<engine::GameObject>());
    auto h = rm.ProvideInstance(std::make_shared<Instances>(), location, {});
    Frame();
    ASSERT_EQ(h.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_EQ(h.Result()->name(), "Piece(Clone)");
    EXPECT_EQ(rm.CachedOperationCount(), 1u);  // the template load
}

// Identity is the guid, the internal id and the type's full name joined in that order, so "g" and
// "id" give "gid" before the type name. Absent parts add nothing, and a null location is accepted.
// The provider id "p" does not take part, so locations that differ only in provider have the same
// identity.
TEST_F(ZeltManagerTest, LocationIdentityConcatenatesGuidInternalIdAndTypeName) {
    TestLocation full("id", std::string("p"), &engine::TypeOf<std::string>(), std::string("g"));
    TestLocation bare(std::nullopt, std::nullopt);
    EXPECT_EQ(ZeltManager::GetId(&full), "gid" + engine::TypeOf<std::string>().FullName());
    EXPECT_EQ(ZeltManager::GetId(&bare), "");
    EXPECT_EQ(ZeltManager::GetId(nullptr), "");
    EXPECT_EQ(rm.TransformInternalId(full), "id");
}

}  // namespace
}  // namespace assets::testing
