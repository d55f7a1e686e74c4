/*
 * Checks how facade requests turn keys into locations, and locations into results, tracked objects
 * or failures. Lookup and merge rules are tested on a bare ZeltImpl fed by stub locators, while
 * loads, instances and releases go through ZeltAssets and the fixture's small database. After
 * Initialize() a request may need further frames before its handle is done, so tests step the
 * runtime before they read a result. Two tests ask before the initialization instead and check
 * that the request waits for it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FacadeTestSupport.h"
#include "assets/references/AssetReference.h"
#include "engine/core/Log.h"

namespace assets::testing {
namespace {

using Locations = std::vector<std::shared_ptr<IZeltLocation>>;

// Keeps the list's order. A null list gives no ids, and a location without an internal id shows as
// "?".
std::vector<std::string> InternalIds(const IList<std::shared_ptr<IZeltLocation>>& list) {
    std::vector<std::string> out;
    if (list)
        for (auto& l : *list) out.push_back(l->InternalId().value_or("?"));
    return out;
}

// Does not initialize in SetUp, so each test decides whether its requests come before or after the
// initialization.
class FacadeRequestTest : public FacadeFixture {};

TEST_F(FacadeRequestTest, LoadByKeyInTheFirstFrameIsChainedBehindTheInitialization) {
    engine::LogCapture log;
    auto h = ZeltAssets::LoadAssetAsync<TablePtr>("a");
    ASSERT_NE(engine::GameObject::Find("ZeltRoot"), nullptr);  // the request started the package
    auto init = Impl().InitializationOperation();
    ASSERT_TRUE(init.IsValid());
    ASSERT_TRUE(h.IsValid());

    int passes = 0;
    // The cap of 10 turns a stalled initialization into a failed check instead of an endless loop.
    while (!init.IsDone() && passes < 10) {
        EXPECT_FALSE(h.IsDone());
        Frames(1);
        ++passes;
    }
    // The chain steps the initialization as well as the pump does, so the seven steps take
    // fewer passes; the load itself follows in the pass that finishes them.
    EXPECT_LE(passes, 7);
    // The steps count from 0, so 6 is the last of the seven.
    EXPECT_EQ(ZeltInitializationOperation::initOp()->CurrentStep(), 6);
    ASSERT_TRUE(h.IsDone());
    EXPECT_EQ(h.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_EQ(h.Result(), tableA);
    // The result is tracked: releasing it by object is no error.
    ZeltAssets::Release(tableA);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(FacadeRequestTest, LocationsOfSeveralKeysMergeByMode) {
    // x1 and x2 are equal locations (same class, internal id and provider), other objects.
    auto x1 = std::make_shared<TestLocation>("x", "p");
    auto x2 = std::make_shared<TestLocation>("x", "p");
    auto y = std::make_shared<TestLocation>("y", "p");
    auto stub = std::make_shared<StubLocator>();
    // "empty" is a key the locator knows but has no location for, "nope" one it does not know;
    // merging treats both as nothing found.
    stub->answers = {{"a", {x1}}, {"b", {x2, y}}, {"empty", {}}};
    // A new ZeltImpl has no locators, so the stub is the only source of answers.
    ZeltImpl impl;
    impl.AddResourceLocator(stub);

    struct Case {
        std::vector<std::string> keys;
        MergeMode mode;
        bool found;
        // Compared by address, to tell which of the equal objects x1 and x2 was kept.
        std::vector<const IZeltLocation*> expected;
    };
    // Union of a and b walks x1, x2, y and drops x2 as equal to x1, leaving x1 and y. The
    // intersection keeps x1, the object of the earlier key. UseFirst passes over "nope", takes x2
    // and y from b and does not add a's x1. One key without locations makes an intersection fail
    // but not a union.
    const std::vector<Case> cases = {
        {{"a", "b"}, MergeMode::Union, true, {x1.get(), y.get()}},
        {{"a", "b"}, MergeMode::Intersection, true, {x1.get()}},
        {{"a", "nope"}, MergeMode::Intersection, false, {}},
        {{"a", "empty"}, MergeMode::Intersection, false, {}},
        {{"nope", "b", "a"}, MergeMode::UseFirst, true, {x2.get(), y.get()}},
        {{"nope", "a"}, MergeMode::Union, true, {x1.get()}},
        {{"nope", "empty"}, MergeMode::Union, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<RequestKey> keys(c.keys.begin(), c.keys.end());
        IList<std::shared_ptr<IZeltLocation>> found;
        // Each case lists at least two keys, since the message reads keys[1].
        EXPECT_EQ(impl.GetResourceLocations(keys, nullptr, c.mode, found), c.found)
            << c.keys[0] << "," << c.keys[1];
        std::vector<const IZeltLocation*> got;
        if (found)
            for (auto& l : *found) got.push_back(l.get());
        if (c.found) {
            EXPECT_EQ(got, c.expected) << c.keys[0] << "," << c.keys[1];
        }
    }
}

TEST_F(FacadeRequestTest, LocationsOfOneKeyFromSeveralLocatorsAreMergedByIdentity) {
    auto l1 = std::make_shared<TestLocation>("1", "p");
    auto l2 = std::make_shared<TestLocation>("2", "p");
    auto l2copy = std::make_shared<TestLocation>("2", "p");  // equal, but another object
    auto first = std::make_shared<StubLocator>();
    auto second = std::make_shared<StubLocator>();
    first->answers = {{"k", {l1, l2}}};
    second->answers = {{"k", {l2, l2copy}}, {"only", {}}};
    ZeltImpl impl;
    impl.AddResourceLocator(first);
    impl.AddResourceLocator(second);

    IList<std::shared_ptr<IZeltLocation>> found;
    ASSERT_TRUE(impl.GetResourceLocations(RequestKey("k"), nullptr, found));
    // Within one key, merging goes by object, not by equality: l2 arrives twice and counts once,
    // while l2copy is another object and stays. Merging across keys, by contrast, drops equal
    // locations.
    ASSERT_EQ(found->size(), 3u);
    EXPECT_EQ((*found)[0], l1);
    EXPECT_EQ((*found)[1], l2);
    EXPECT_EQ((*found)[2], l2copy);
    // A locator that knows a key without a location for it finds nothing.
    EXPECT_FALSE(impl.GetResourceLocations(RequestKey("only"), nullptr, found));
}

TEST_F(FacadeRequestTest, AnAssetReferenceKeyLooksUpItsSubObjectType) {
    auto stub = std::make_shared<StubLocator>();
    ZeltImpl impl;
    impl.AddResourceLocator(stub);
    AssetReference reference("5f0c2a9e8d7b4c1fa3e6b2d4c8f01a37");
    reference.SetSubObjectName("Main");
    reference.SetSubObjectType(FacadeTableType().FullName());
    // The text looked up for a reference is its guid followed by the sub-object name in square
    // brackets.
    stub->answers = {{"5f0c2a9e8d7b4c1fa3e6b2d4c8f01a37[Main]", {std::make_shared<TestLocation>("m", "p")}}};

    IList<std::shared_ptr<IZeltLocation>> found;
    EXPECT_TRUE(impl.GetResourceLocations(reference, nullptr, found));
    EXPECT_TRUE(impl.GetResourceLocations(reference, &GameObjectType(), found));
    ASSERT_EQ(stub->askedTypes.size(), 2u);
    EXPECT_EQ(stub->askedTypes[0], &FacadeTableType());  // no type given: the sub-object's
    EXPECT_EQ(stub->askedTypes[1], &GameObjectType());   // a given type wins
}

// A lookup reports what exists, so an unknown key or a type that does not fit gives success with
// an empty list, not a failure as in a load. Callers must test the list, not the status.
TEST_F(FacadeRequestTest, LocationLookupsNeverFail) {
    Initialize();
    struct Case {
        std::vector<std::string> keys;
        MergeMode mode;
        std::vector<std::string> ids;
    };
    const std::vector<Case> cases = {
        {{"a", "nope"}, MergeMode::Intersection, {}},
        {{"shared", "a"}, MergeMode::Intersection, {}},  // different internal ids: nothing in common
        {{"a", "b"}, MergeMode::Union, {"a", "b"}},
        {{"nope"}, MergeMode::Union, {}},
    };
    for (const Case& c : cases) {
        std::vector<RequestKey> keys(c.keys.begin(), c.keys.end());
        auto h = ZeltAssets::LoadResourceLocationsAsync(keys, c.mode, &FacadeTableType());
        Frames(1);
        ASSERT_TRUE(h.IsDone());
        EXPECT_EQ(h.Status(), ZeltAsyncOperationStatus::Succeeded);
        ASSERT_NE(h.Result(), nullptr);
        EXPECT_EQ(InternalIds(h.Result()), c.ids) << c.keys[0];
    }
    auto one = ZeltAssets::LoadResourceLocationsAsync("shared", &FacadeTableType());
    auto unknown = ZeltAssets::LoadResourceLocationsAsync("nope");
    auto wrongType = ZeltAssets::LoadResourceLocationsAsync("a", &GameObjectType());
    Frames(1);
    // Both table entries carry "shared". Each location takes the key asked for as its internal id,
    // not the resource path, which is also why "shared" and "a" have no intersection above.
    EXPECT_EQ(InternalIds(one.Result()), (std::vector<std::string>{"shared", "shared"}));
    for (auto& h : {unknown, wrongType}) {
        EXPECT_EQ(h.Status(), ZeltAsyncOperationStatus::Succeeded);
        ASSERT_NE(h.Result(), nullptr);
        EXPECT_TRUE(h.Result()->empty());
    }
}

TEST_F(FacadeRequestTest, ArraysAndListsLookUpTheirElementType) {
    Initialize();
    auto stub = std::make_shared<StubLocator>();
    // Added after the initialization, so the stub sees only the two lookups below.
    ZeltAssets::AddResourceLocator(stub);
    auto asArray = ZeltAssets::LoadAssetAsync<std::vector<TablePtr>>("unknown");
    auto asList = ZeltAssets::LoadAssetAsync<IList<TablePtr>>("unknown");
    // Already recorded before any frame runs: the key is looked up inside the load call itself.
    ASSERT_EQ(stub->askedTypes.size(), 2u);
    EXPECT_EQ(stub->askedTypes[0], &FacadeTableType());
    EXPECT_EQ(stub->askedTypes[1], &FacadeTableType());
    Frames(1);
    auto failure = InvalidKeyOf(asArray.OperationException());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Type(), &FacadeTableType());
}

TEST_F(FacadeRequestTest, UnknownKeysFailWithTheKeyTheTypeAndTheMergeMode) {
    Initialize();
    struct Case {
        const char* what;
        AsyncOperationHandle<> handle;
        const engine::TypeInfo* type;
        std::optional<MergeMode> mode;
    };
    // The requests start while this list is built, so the single frame below serves all four.
    const std::vector<Case> cases = {
        {"LoadAssetAsync", ZeltAssets::LoadAssetAsync<TablePtr>("nope"), &FacadeTableType(), std::nullopt},
        {"LoadAssetsAsync", ZeltAssets::LoadAssetsAsync<TablePtr>("nope", {}), &FacadeTableType(),
         std::nullopt},
        {"InstantiateAsync", ZeltAssets::InstantiateAsync("nope"), &GameObjectType(), std::nullopt},
        {"LoadSceneAsync", ZeltAssets::LoadSceneAsync("nope"), &ResultTypeOf<ZeltSceneInstance>(),
         std::nullopt},
    };
    Frames(1);
    for (const Case& c : cases) {
        ASSERT_TRUE(c.handle.IsDone()) << c.what;
        EXPECT_EQ(c.handle.Status(), ZeltAsyncOperationStatus::Failed) << c.what;
        auto failure = InvalidKeyOf(c.handle.OperationException());
        ASSERT_TRUE(failure) << c.what;
        EXPECT_EQ(failure->Key().As<KeyObject>(), KeyObject("nope")) << c.what;
        EXPECT_EQ(failure->Type(), c.type) << c.what;
        EXPECT_EQ(failure->GetMergeMode(), c.mode) << c.what;
        // A handler has to read key, type and mode from the accessors, because the text is empty.
        EXPECT_STREQ(failure->what(), "") << c.what;
    }

    auto several = ZeltAssets::LoadAssetsAsync<TablePtr>({"a", "nope"}, {}, MergeMode::Intersection);
    Frames(1);
    auto failure = InvalidKeyOf(several.OperationException());
    ASSERT_TRUE(failure);
    // With several keys the whole list is reported, including "a", which exists; the merge mode,
    // absent above for single keys, is set.
    EXPECT_EQ(failure->Key().As<std::vector<KeyObject>>(), (std::vector<KeyObject>{"a", "nope"}));
    EXPECT_EQ(failure->GetMergeMode(), MergeMode::Intersection);
    EXPECT_EQ(several.Result(), nullptr);
}

TEST_F(FacadeRequestTest, LoadsByKeyLocationAndLabel) {
    Initialize();
    std::vector<std::string> seen;
    auto byKey = ZeltAssets::LoadAssetAsync<TablePtr>("b");
    // The entry's guid works as a key although its key list holds just "a" and "shared".
    auto byGuid = ZeltAssets::LoadAssetAsync<TablePtr>("guid-a");
    auto byLabel =
        ZeltAssets::LoadAssetsAsync<TablePtr>("shared", [&seen](TablePtr t) { seen.push_back(t->text); });
    FramesUntil([&] { return byLabel.IsDone(); });
    EXPECT_EQ(byKey.Result(), tableB);
    EXPECT_EQ(byGuid.Result(), tableA);
    ASSERT_EQ(byLabel.Status(), ZeltAsyncOperationStatus::Succeeded);
    // Results and callback calls follow the order of the database entries.
    EXPECT_EQ(*byLabel.Result(), (std::vector<TablePtr>{tableA, tableB}));
    EXPECT_EQ(seen, (std::vector<std::string>{"alpha", "beta"}));

    auto locations = ZeltAssets::LoadResourceLocationsAsync("b", &FacadeTableType());
    Frames(1);
    auto byLocation = ZeltAssets::LoadAssetAsync<TablePtr>(locations.Result()->front());
    Frames(1);
    EXPECT_EQ(byLocation.Result(), tableB);
}

TEST_F(FacadeRequestTest, DownloadsAndCatalogsHaveFixedResults) {
    Initialize();
    // No key is checked here: "anything" and 7 are in no entry, and two keys give the same size as
    // one.
    auto size = ZeltAssets::GetDownloadSizeAsync("anything");
    auto sizeOfKeys = ZeltAssets::GetDownloadSizeAsync(std::vector<RequestKey>{"a", 7});
    auto download = ZeltAssets::DownloadDependenciesAsync("a");
    auto clear = ZeltAssets::ClearDependencyCacheAsync("a", false);
    auto updates = ZeltAssets::CheckForCatalogUpdates(false);
    auto catalogs = ZeltAssets::UpdateCatalogs(nullptr, false);
    auto clean = ZeltAssets::CleanBundleCache();
    auto catalog = ZeltAssets::LoadContentCatalogAsync("Somewhere");
    Frames(1);
    EXPECT_EQ(size.Result(), 114514);
    EXPECT_EQ(sizeOfKeys.Result(), 114514);
    EXPECT_EQ(download.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_TRUE(download.Result().As<IList<AsyncOperationHandle<>>>()->empty());
    EXPECT_TRUE(clear.Result());
    EXPECT_TRUE(updates.Result()->empty());
    EXPECT_TRUE(catalogs.Result()->empty());
    EXPECT_TRUE(clean.Result());
    EXPECT_EQ(catalog.Status(), ZeltAsyncOperationStatus::Succeeded);
    // Loading a catalog succeeds without producing one, so a caller that goes by the status alone
    // would use a null result.
    EXPECT_EQ(catalog.Result(), nullptr);
}

TEST_F(FacadeRequestTest, DownloadSizeRequestedBeforeTheInitializationIsChained) {
    // The size is constant, yet the request still waits for the initialization like a load does.
    auto size = ZeltAssets::GetDownloadSizeAsync("a");
    FramesUntil([&] { return size.IsDone(); }, 10);
    ASSERT_TRUE(size.IsDone());
    EXPECT_TRUE(Impl().InitializationOperation().IsDone());
    EXPECT_EQ(size.Result(), 114514);
}

TEST_F(FacadeRequestTest, ReleaseByObjectGivesBackTheHandleThatProducedIt) {
    Initialize();
    auto h = ZeltAssets::LoadAssetAsync<TablePtr>("a");
    Frames(1);
    // The one Acquire matches the one counted release below: the count goes back to 0 and the
    // operation is destroyed, which also ends the tracking of tableA.
    h.Acquire();
    int destroyed = 0;
    h.Destroyed() += [&destroyed](AsyncOperationHandle<>) { ++destroyed; };

    engine::LogCapture log;
    ZeltAssets::Release(TablePtr());  // absent: nothing
    ZeltAssets::Release(tableA);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(log.Texts().empty());
    // Once destroyed the object is no longer tracked.
    ZeltAssets::Release(tableA);
    ZeltAssets::Release(std::make_shared<FacadeTable>());
    // Both an object already released and one never loaded give this message. The two spaces
    // before "Thus" are part of the text.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              std::vector<std::string>(2,
                                       "ZeltAssets.Release was called on an object that ZeltAssets was not "
                                       "previously aware of.  Thus nothing is being released"));
    EXPECT_EQ(destroyed, 1);
}

TEST_F(FacadeRequestTest, InstancesAreTrackedAndReleased) {
    Initialize();
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    auto h = ZeltAssets::InstantiateAsync("Piece", parent);
    // Left out of the tracking, so ReleaseInstance returns false for it and it is still alive at
    // the end.
    auto untracked = ZeltAssets::InstantiateAsync("Piece", nullptr, false, false);
    Frames(1);
    ASSERT_EQ(h.Status(), ZeltAsyncOperationStatus::Succeeded);
    // An engine::Ref turns false once its object is destroyed; a raw pointer could not show that.
    engine::Ref<engine::GameObject> instance = h.Result();
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->name(), "Piece(Clone)");
    EXPECT_EQ(instance->parent(), parent);

    EXPECT_FALSE(ZeltAssets::ReleaseInstance(untracked.Result().get()));
    EXPECT_FALSE(ZeltAssets::ReleaseInstance(static_cast<engine::GameObject*>(nullptr)));
    // The instance is destroyed when its operation's count returns to 0.
    h.Acquire();
    EXPECT_TRUE(ZeltAssets::ReleaseInstance(instance.get()));
    EXPECT_FALSE(instance);
    EXPECT_TRUE(untracked.Result());
}

TEST_F(FacadeRequestTest, AKeyKnownWithoutASceneObjectIsNotFoundForInstantiation) {
    Initialize();
    // The asset locator knows "a" but holds no scene object under it: its answer is empty.
    auto missing = ZeltAssets::InstantiateAsync("a");
    Frames(1);
    ASSERT_TRUE(missing.IsDone());
    EXPECT_EQ(missing.Status(), ZeltAsyncOperationStatus::Failed);
    auto failure = InvalidKeyOf(missing.OperationException());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Key().As<KeyObject>(), KeyObject("a"));

    // A later locator with a location for it is asked instead.
    auto stub = std::make_shared<StubLocator>();
    // The location gets a pointer into database->entries, at the third entry, the piece. Adding
    // entries afterwards could move the vector's storage and leave it dangling.
    stub->answers = {{"a",
                      {std::make_shared<Location>("Piece", "assets.ObjectProvider",
                                                  &database->entries[2].assets[0], "guid-piece")}}};
    ZeltAssets::AddResourceLocator(stub);
    auto found = ZeltAssets::InstantiateAsync("a");
    Frames(1);
    ASSERT_EQ(found.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_EQ(found.Result()->name(), "Piece(Clone)");
}

TEST_F(FacadeRequestTest, ChainOperationWarnsWhenNothingIsToBeChained) {
    Initialize();
    EXPECT_FALSE(Impl().ShouldChainRequest());
    engine::LogCapture log;
    // Once the initialization is done there is nothing to wait for; the call warns and returns an
    // invalid handle rather than raising.
    EXPECT_FALSE(Impl().ChainOperation().IsValid());
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              std::vector<std::string>{
                  "ChainOperation property should not be accessed unless ShouldChainRequest is true."});
}

TEST_F(FacadeRequestTest, LocationEqualityIsClassInternalIdAndProvider) {
    auto a = std::make_shared<TestLocation>("x", "p", &FacadeTableType(), "g1");
    auto sameIds = std::make_shared<TestLocation>("x", "p", &GameObjectType(), "g2");
    auto otherProvider = std::make_shared<TestLocation>("x", "q");
    auto absentIds = std::make_shared<TestLocation>(std::nullopt, std::nullopt);
    Location otherClass("x", "p", nullptr, "g1");
    // The two differ in type and guid, which do not count; otherClass below has the same ids but
    // another class.
    EXPECT_TRUE(ZeltImpl::Equals(a.get(), sameIds.get()));
    EXPECT_EQ(ZeltImpl::GetHashCode(a.get()), ZeltImpl::GetHashCode(sameIds.get()));
    EXPECT_FALSE(ZeltImpl::Equals(a.get(), otherProvider.get()));
    EXPECT_FALSE(ZeltImpl::Equals(a.get(), &otherClass));
    EXPECT_FALSE(ZeltImpl::Equals(a.get(), nullptr));
    EXPECT_TRUE(ZeltImpl::Equals(nullptr, nullptr));
    EXPECT_EQ(ZeltImpl::GetHashCode(absentIds.get()), 0);
    // std::hash differs between standard libraries, so the expected value is computed, not written
    // out. Each hash is cut to its low 32 bits and the sum wraps as unsigned, for example 137 *
    // 40000000 + 5 gives 1185032709.
    uint32_t id = uint32_t(std::hash<std::string>{}("x")), provider = uint32_t(std::hash<std::string>{}("p"));
    EXPECT_EQ(uint32_t(ZeltImpl::GetHashCode(a.get())), 137u * id + provider);
}

TEST_F(FacadeRequestTest, LocatorRegistryKeepsRegistrationOrder) {
    auto first = std::make_shared<StubLocator>();
    auto second = std::make_shared<StubLocator>();
    ZeltImpl impl;
    impl.AddResourceLocator(first);
    impl.AddResourceLocator(second);
    impl.AddResourceLocator(first);
    // The same locator may be registered twice and then stands twice in the list.
    EXPECT_EQ(impl.ResourceLocators(), (std::vector<std::shared_ptr<IZeltLocator>>{first, second, first}));
    impl.RemoveResourceLocator(first);
    // Removal takes out both registrations; stopping at the first would leave second and first.
    EXPECT_EQ(impl.ResourceLocators(), (std::vector<std::shared_ptr<IZeltLocator>>{second}));
    impl.ClearResourceLocators();
    EXPECT_TRUE(impl.ResourceLocators().empty());
}

}  // namespace
}  // namespace assets::testing
