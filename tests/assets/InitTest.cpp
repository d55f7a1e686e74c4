/*
 * Drives the start-up of the asset system and checks what its stages leave behind: the root
 * object, the providers, the locators and the logged timing lines. A test advances the
 * initialization frame by frame or forces it on with WaitForCompletion, and the two ways differ in
 * what they do with a failing stage. Several tests change state that outlives them, such as the
 * registered database, the resource root or the class table, so what they replace has to be put
 * back before another test runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <typeinfo>
#include <vector>

#include "FacadeTestSupport.h"
#include "assets/database/AssetLocator.h"
#include "assets/database/SceneLocator.h"
#include "assets/database/ZeltExtensions.h"
#include "assets/initialization/AssetLoader.h"
#include "assets/initialization/Timer.h"
#include "assets/initialization/TimerRegion.h"
#include "assets/initialization/ZeltClassTable.h"
#include "assets/providers/InstanceProvider.h"
#include "assets/providers/ObjectProvider.h"
#include "assets/providers/ResourcesProvider.h"
#include "assets/providers/SceneProvider.h"
#include "engine/core/Log.h"

namespace assets::testing {
namespace {

// Compared as a whole vector, so a missing, extra or reordered region fails. The run with a
// failing locator stage expects this same list.
const std::vector<std::string> kRegions = {"Empty",
                                           "Load ZeltDatabase",
                                           "Init ResourcesProvider",
                                           "Init SceneProvider",
                                           "Init InstanceProvider",
                                           "Init ResourcesLocator"};

// The names of the timing regions logged, in order.
std::vector<std::string> RegionsLogged(const engine::LogCapture& log) {
    // The match must cover the whole text, so other plain lines such as "InitZelt" are skipped.
    // "Inner consume : 0.002 s" yields "Inner"; the seconds need exactly three decimals.
    static const std::regex line(R"(^(.*) consume : \d+\.\d{3} s$)");
    std::vector<std::string> out;
    for (const auto& text : log.Texts(engine::LogLevel::Plain)) {
        std::smatch m;
        if (std::regex_match(text, m, line)) out.push_back(m[1]);
    }
    return out;
}

// Compares the exact dynamic type. A dynamic_cast would not do, because ResourcesProvider also
// counts as an ObjectProvider and would pass for one. A null pointer gives false before it is
// dereferenced.
template <class T, class U>
bool Is(const std::shared_ptr<U>& p) {
    return p && typeid(*p) == typeid(T);
}

class InitTest : public FacadeFixture {
protected:
    // No database anywhere: neither in memory nor in the (empty) resource folder.
    void RemoveDatabase() {
        // Both places must go: with only the registration removed, the database could still be
        // found under the resource root. The old root is saved before it is replaced, so TearDown
        // can restore it.
        engine::Resources::Unregister(ZeltDatabase::ResourcePath);
        savedRoot = engine::Resources::Root();
        engine::Resources::SetRoot(std::filesystem::temp_directory_path() / "zelt-init-test-no-resources");
    }
    void TearDown() override {
        // An empty savedRoot means that RemoveDatabase was not called and the root is left alone.
        if (!savedRoot.empty()) engine::Resources::SetRoot(savedRoot);
        FacadeFixture::TearDown();
    }
    std::filesystem::path savedRoot;
};

TEST_F(InitTest, TheFirstSceneStartsTheInitialization) {
    // The old runtime is destroyed before the new one is constructed. Assigning the new one
    // directly would build it while the old one is still alive.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    runtime->scenes().AddBuildScene("Assets/Scenes/Main.scene", [](engine::Scene&) {});
    // The capture has to exist before Start, since starting the first scene already logs
    // "InitZelt".
    engine::LogCapture log;
    runtime->Start("Main");

    EXPECT_EQ(log.Texts(engine::LogLevel::Plain), std::vector<std::string>{"InitZelt"});
    engine::GameObject* root = engine::GameObject::Find("ZeltRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->scene(), &runtime->scenes().persistentScene());
    ASSERT_EQ(root->components().size(), 3u);
    EXPECT_NE(dynamic_cast<Timer*>(root->components()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<AssetLoader*>(root->components()[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<Awaiter*>(root->components()[2].get()), nullptr);

    auto init = Impl().InitializationOperation();
    // Ten frames is a ceiling that keeps a stuck initialization from looping on. The stages done
    // after each pass are 2, 4, 6 and 7, so the fourth pass completes it.
    int passes = FramesUntil([&] { return init.IsDone(); }, 10);
    // Seven stages, one per step. The catalog request the start chains behind it is queued
    // too, and a chain steps its dependency on its own visit, so each pass runs two stages.
    EXPECT_EQ(passes, 4);
    EXPECT_EQ(init.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_EQ(RegionsLogged(log), kRegions);
    EXPECT_TRUE(Awaiter::Queue().IsEmpty());  // the catalog request chained behind it is done too

    const auto& providers = Impl().ResourceManager().ResourceProviders();
    ASSERT_EQ(providers.Count(), 2u);
    EXPECT_TRUE(Is<ObjectProvider>(providers[0]));
    EXPECT_TRUE(Is<ResourcesProvider>(providers[1]));
    EXPECT_TRUE(Is<SceneProvider>(Impl().SceneProvider()));
    EXPECT_TRUE(Is<InstanceProvider>(Impl().InstanceProvider()));
    auto locators = Impl().ResourceLocators();
    ASSERT_EQ(locators.size(), 2u);
    EXPECT_TRUE(Is<AssetLocator>(locators[0]));
    EXPECT_TRUE(Is<SceneLocator>(locators[1]));
    EXPECT_EQ(Impl().ResourceManager().Database(), database);
}

TEST_F(InitTest, WaitingOnAnyOperationFinishesTheInitializationFirst) {
    auto init = ZeltAssets::InitializeAsync();
    // This operation already holds its result and does not depend on the initialization, yet
    // waiting on it must still bring the initialization to its end.
    auto other = Impl().ResourceManager().CreateCompletedOperation<int>(5, "");
    EXPECT_EQ(other.WaitForCompletion(), 5);
    EXPECT_TRUE(init.IsDone());
    EXPECT_EQ(ZeltAssets::ResourceLocators().size(), 2u);
}

TEST_F(InitTest, WaitingOnAChainedRequestFinishesTheInitializationAndTheRequest) {
    // Nothing here calls InitializeAsync or runs a frame, so this single wait has to complete both
    // the initialization and the load behind it.
    auto chained = ZeltAssets::LoadAssetAsync<TablePtr>("b");
    EXPECT_EQ(chained.WaitForCompletion(), tableB);
    EXPECT_TRUE(Impl().InitializationOperation().IsDone());
}

TEST_F(InitTest, InitializationIsStartedOnce) {
    auto first = ZeltAssets::InitializeAsync();
    auto second = ZeltAssets::InitializeAsync(true);
    EXPECT_EQ(first, second);
    auto facade = ZeltAssets::InitializationOperation();
    // An invalid handle reports IsDone as true, so IsDone alone does not prove that the
    // initialization ran; no frame has passed at this point.
    EXPECT_FALSE(facade.IsValid());
    EXPECT_TRUE(facade.IsDone());

    // A second initialization operation is a ready, empty one.
    engine::LogCapture log;
    // Called directly instead of through the facade, which would return the running operation. The
    // result is a distinct handle that still needs one frame to succeed and does not log a second
    // start.
    auto again =
        ZeltInitializationOperation::CreateInitializationOperation(Impl(), std::nullopt, std::nullopt);
    // Both handles are converted to the untyped form so that they can be compared with each other.
    EXPECT_NE(AsyncOperationHandle<>(again), AsyncOperationHandle<>(first));
    EXPECT_FALSE(again.IsDone());
    Frames(1);
    EXPECT_EQ(again.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_EQ(again.Result(), nullptr);
    EXPECT_FALSE(log.Contains("InitZelt"));
}

// When frames drive the initialization, the exception of a stage goes to the log and not into the
// status: the operation still succeeds, with both providers in place and no locators.
TEST_F(InitTest, AStageThatFailsIsLoggedAndTheNextOneRuns) {
    // No database: both locators fail to index, the first one stops the locator stage.
    RemoveDatabase();
    engine::LogCapture log;
    auto init = ZeltAssets::InitializeAsync();
    FramesUntil([&] { return init.IsDone(); }, 10);
    ASSERT_TRUE(init.IsDone());
    EXPECT_EQ(init.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_EQ(RegionsLogged(log), kRegions);  // the failed stage's line too
    EXPECT_EQ(log.Texts(engine::LogLevel::Exception).size(), 1u);
    EXPECT_TRUE(ZeltAssets::ResourceLocators().empty());
    EXPECT_EQ(ZeltAssets::ResourceManager().ResourceProviders().Count(), 2u);

    // With no locator to resolve "a", the load ends in an invalid key error instead of staying
    // pending.
    auto h = ZeltAssets::LoadAssetAsync<TablePtr>("a");
    Frames(1);
    EXPECT_TRUE(InvalidKeyOf(h.OperationException()));
}

// The same failure behaves differently under a wait: it is thrown to the caller and the operation
// stays unfinished. The failed stage is not repeated, so the second wait succeeds although the
// database is still absent.
TEST_F(InitTest, WaitingPassesAStageErrorOnAndTheNextWaitGoesOn) {
    RemoveDatabase();
    auto init = ZeltAssets::InitializeAsync();
    EXPECT_THROW(init.WaitForCompletion(), engine::InvalidOperationException);
    EXPECT_FALSE(init.IsDone());
    init.WaitForCompletion();
    EXPECT_EQ(init.Status(), ZeltAsyncOperationStatus::Succeeded);
}

TEST_F(InitTest, WithoutASceneProviderClassTheSceneProviderStaysAbsent) {
    // This is a copy, so the removal below does not touch it. The table is shared by all tests and
    // is restored before the checks, so that a check which ends the test cannot leave it short of
    // a class.
    auto saved = ZeltClassTable::Entries();
    ZeltClassTable::Remove("assets.SceneProvider");
    engine::LogCapture log;
    auto init = ZeltAssets::InitializeAsync();
    FramesUntil([&] { return init.IsDone(); }, 10);
    ZeltClassTable::Entries() = saved;
    EXPECT_EQ(init.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_EQ(Impl().SceneProvider(), nullptr);
    EXPECT_NE(Impl().InstanceProvider(), nullptr);  // the next stages still ran
    EXPECT_EQ(ZeltAssets::ResourceLocators().size(), 2u);
    // The absent provider does not fail the initialization; it shows only when a scene is
    // requested.
    EXPECT_EQ(ThrownMessage([] { ZeltAssets::LoadSceneAsync("Level"); }), "sceneProvider is null");
}

// Only the throwing constructor matters. The overrides are never reached and are there because an
// abstract class could not be registered for creation.
struct BrokenLocator : IZeltLocator {
    BrokenLocator() { throw engine::InvalidOperationException("cannot be made"); }
    void Init(ZeltManager&) override {}
    std::string LocatorId() const override { return "Broken"; }
    const std::vector<KeyObject>* Keys() const override { return nullptr; }
    bool Locate(const KeyObject&, const engine::TypeInfo*, IList<std::shared_ptr<IZeltLocation>>&) override {
        return false;
    }
};

// Instances come back in table order. A constructor that throws empties the whole result for its
// base, while a query for another base is unaffected.
TEST_F(InitTest, ClassDiscoveryFollowsTheTableAndFailsAsAWhole) {
    auto providers = ZeltExtensions::GetInstanceOfSubClass<ZeltProvider>();
    ASSERT_EQ(providers.size(), 2u);
    EXPECT_TRUE(Is<ObjectProvider>(providers[0]));
    EXPECT_TRUE(Is<ResourcesProvider>(providers[1]));
    // A class counts for each of its bases.
    EXPECT_EQ(ZeltExtensions::GetInstanceOfSubClass<ObjectProvider>().size(), 2u);
    // ObjectProvider counts itself and ResourcesProvider, which makes two; ResourcesProvider has
    // only itself.
    EXPECT_EQ(ZeltExtensions::GetInstanceOfSubClass<ResourcesProvider>().size(), 1u);
    auto locators = ZeltExtensions::GetInstanceOfSubClass<IZeltLocator>();
    ASSERT_EQ(locators.size(), 2u);
    EXPECT_TRUE(Is<AssetLocator>(locators[0]));
    EXPECT_TRUE(Is<SceneLocator>(locators[1]));
    EXPECT_NE(locators[0], ZeltExtensions::GetInstanceOfSubClass<IZeltLocator>()[0]);  // new instances

    ZeltClassTable::Add<BrokenLocator, IZeltLocator>("tests.BrokenLocator");
    EXPECT_TRUE(ZeltExtensions::GetInstanceOfSubClass<IZeltLocator>().empty());
    EXPECT_EQ(ZeltExtensions::GetInstanceOfSubClass<ZeltProvider>().size(), 2u);
    // The table outlives the test, so a broken entry left here would empty the locator list for
    // later ones.
    ZeltClassTable::Remove("tests.BrokenLocator");
    EXPECT_EQ(ZeltExtensions::GetInstanceOfSubClass<IZeltLocator>().size(), 2u);
}

TEST_F(InitTest, TimingRegionsShareOneStopwatch) {
    engine::LogCapture log;
    {
        // The count goes 1, 2, 1, 0 as the scopes open and close. The stopwatch has to survive the
        // end of the inner region because the outer one still measures with it.
        TimerRegion outer("Outer");
        {
            TimerRegion inner("Inner");
            EXPECT_EQ(TimerRegion::refCount, 2);
        }
        EXPECT_TRUE(TimerRegion::sw.has_value());
    }
    EXPECT_EQ(TimerRegion::refCount, 0);
    EXPECT_FALSE(TimerRegion::sw.has_value());
    // Lines are written when a region ends, so the inner one comes first.
    EXPECT_EQ(RegionsLogged(log), (std::vector<std::string>{"Inner", "Outer"}));
}

TEST_F(InitTest, TheRootTimerTicksOncePerFrame) {
    Initialize();
    int ticks = 0;
    auto token = Timer::Ticked().Subscribe([&ticks] { ++ticks; });
    Frames(3);
    // The event is static and the handler refers to a local variable, so the subscription must not
    // outlive this test.
    Timer::Ticked().Unsubscribe(token);
    EXPECT_EQ(ticks, 3);
}

TEST_F(InitTest, ALaterRuntimeGetsItsOwnRootObject) {
    Initialize();
    runtime.reset();
    // The static pointer is cleared together with its runtime, so nothing is left pointing to a
    // destroyed component.
    EXPECT_EQ(Awaiter::Instance, nullptr);
    runtime = std::make_unique<engine::Runtime>();
    runtime->scenes().AddBuildScene("Assets/Scenes/Main.scene", [](engine::Scene&) {});
    runtime->Start("Main");
    ASSERT_NE(Awaiter::Instance, nullptr);
    // Initialize is not called again: the load works after the restart because the new root object
    // brings its own Awaiter.
    auto h = ZeltAssets::LoadAssetAsync<TablePtr>("a");
    Frames(1);
    EXPECT_EQ(h.Result(), tableA);
}

}  // namespace
}  // namespace assets::testing
