/*
 * Runs the object, resources, scene and instance providers against registered resources and a
 * small engine runtime. The fixtures build on each other: the base one registers resources and
 * providers, the next adds a runtime with two build scenes, and the last adds template objects.
 * Requests return handles whose results are read after pump passes, and scene work also needs
 * engine steps, so the number of frames a test runs is part of what it checks. Resources and the
 * type table are shared state, which the helpers and TearDown clear again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "OperationTestSupport.h"
#include "assets/ZeltManager.h"
#include "assets/database/EmptyLocation.h"
#include "assets/database/Location.h"
#include "assets/database/ZeltTypes.h"
#include "assets/providers/InstanceProvider.h"
#include "assets/providers/ObjectProvider.h"
#include "assets/providers/ResourcesProvider.h"
#include "assets/providers/SceneProvider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Resources.h"

namespace {

using assets::AsyncOperationHandle;
using assets::ZeltAsyncOperationStatus;

struct ProvTable {
    int rows = 3;
};
struct ProvLocale {};

const engine::TypeInfo& ProvTableType() {
    static const auto& t = engine::TypeRegistry::Register<ProvTable>("Prov.Table", "ProviderTests");
    return t;
}

// A location as the asset locator builds it, with the table type. Each has its own GUID so
// that the manager's cache never hands one location's operation to another.
std::shared_ptr<assets::Location> TableLocation(std::optional<std::string> internalId, std::string path,
                                                const std::string& provider) {
    // The type table is installed only while the location is built. Encode and the Location
    // constructor both run before it is cleared, so the location already has its type when it is
    // returned.
    auto types = std::make_shared<assets::ZeltTypes>();
    types->asms.push_back({"ProviderTests", {"Prov.Table"}});
    types->RebuildMapper();
    assets::ZeltTypes::SetInstance(types);
    assets::ZeltAsset asset{assets::ZeltTypes::Encode(ProvTableType()), std::move(path)};
    // The counter runs on across tests, giving "g1", "g2" and so on, so no two of these locations
    // share a guid.
    static int count = 0;
    auto loc = std::make_shared<assets::Location>(std::move(internalId), provider, &asset, "g" + std::to_string(++count));
    assets::ZeltTypes::SetInstance(nullptr);
    return loc;
}

// Takes the untyped handle, to which typed handles convert, so one helper serves resource and
// scene operations alike.
std::string MessageOf(const AsyncOperationHandle<>& h) { return engine::MessageOf(h.OperationException()); }

class ProviderTest : public assets::testing::PumpTest {
protected:
    void SetUp() override {
        PumpTest::SetUp();
        ProvTableType();
        // Requests without a type load as the location's type, known only at run time.
        assets::OperationTypeRegistry::Register<std::shared_ptr<ProvTable>>();
        // The table is kept as a member so tests can check that the very same object comes back.
        // "Other/Locale" holds a different type, which lets a test tell a load by internal id from
        // one by resources path.
        table = std::make_shared<ProvTable>();
        engine::Resources::Register("Tables/Main", table);
        engine::Resources::Register("Other/Locale", std::make_shared<ProvLocale>());
        // Both providers are added because a location picks its provider by id, and the tests name
        // either one.
        manager.ResourceProviders().Add(std::make_shared<assets::ObjectProvider>());
        manager.ResourceProviders().Add(std::make_shared<assets::ResourcesProvider>());
    }
    // Registered resources are not owned by the fixture's manager, so they have to be removed here
    // or the next test would find them.
    void TearDown() override {
        engine::Resources::UnregisterAll();
        PumpTest::TearDown();
    }
    // Loads the location with no requested type and runs one pump pass.
    AsyncOperationHandle<> Load(std::shared_ptr<assets::IZeltLocation> loc) {
        auto h = manager.ProvideResource(std::move(loc), nullptr);
        Frame();
        return h;
    }

    assets::ZeltManager manager;
    std::shared_ptr<ProvTable> table;
};

TEST_F(ProviderTest, ProviderIdsAreTheClassNames) {
    EXPECT_EQ(assets::ObjectProvider().ProviderId(), "assets.ObjectProvider");
    EXPECT_EQ(assets::ResourcesProvider().ProviderId(), "assets.ResourcesProvider");
    EXPECT_EQ(assets::SceneProvider::Id(), "assets.SceneProvider");
}

// The internal id names an existing asset of another type. Getting the table back shows that this
// provider goes by resources path and type and ignores the internal id.
TEST_F(ProviderTest, ObjectProviderLoadsByPathAndType) {
    auto h = manager.ProvideResource<std::shared_ptr<ProvTable>>(
        TableLocation("Other/Locale", "Tables/Main", "assets.ObjectProvider"));
    Frame();
    ASSERT_TRUE(h.IsDone());
    EXPECT_EQ(h.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_EQ(h.Result(), table);
    EXPECT_EQ(h.OperationException(), nullptr);
}

// The first path has nothing registered, the second holds an asset of the wrong type; both fail
// with the same message. The internal id "Tables/Main" would load if it were tried, so the failure
// also shows there is no fallback to it.
TEST_F(ProviderTest, ObjectProviderFailsWhenPathAndTypeDoNotMatch) {
    engine::Resources::Register("Tables/Wrong", std::make_shared<ProvLocale>());
    for (std::string path : {"Tables/Missing", "Tables/Wrong"}) {
        auto h = Load(TableLocation("Tables/Main", path, "assets.ObjectProvider"));
        ASSERT_TRUE(h.IsDone());
        EXPECT_EQ(h.Status(), ZeltAsyncOperationStatus::Failed);
        EXPECT_EQ(MessageOf(h), "can not load InternalId: Tables/Main, AssetType: Prov.Table, ResourcesPath: " + path);
        EXPECT_FALSE(h.Result().HasValue());
    }
}

TEST_F(ProviderTest, ResourcesProviderLoadsByInternalIdFirst) {
    // The internal id names an asset of another type than the location's: it is loaded.
    auto h = Load(TableLocation("Other/Locale", "Tables/Main", "assets.ResourcesProvider"));
    // The untyped handle carries a boxed value, so its type shows which of the two assets was
    // loaded.
    ASSERT_EQ(h.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_EQ(h.Result().Type(), &engine::TypeOf<ProvLocale>());

    // Nothing under the internal id (or none at all): the resource path and type.
    for (std::optional<std::string> id : {std::optional<std::string>("Nothing/Here"), std::optional<std::string>()}) {
        auto byPath = Load(TableLocation(id, "Tables/Main", "assets.ResourcesProvider"));
        ASSERT_EQ(byPath.Status(), ZeltAsyncOperationStatus::Succeeded);
        EXPECT_EQ(byPath.Result().As<std::shared_ptr<ProvTable>>(), table);
    }

    // Fails only when both the internal id and the path find nothing. The message is "can not load
    // " followed by the location's ToString text.
    auto missing = Load(TableLocation("Nothing/Here", "Tables/Missing", "assets.ResourcesProvider"));
    EXPECT_EQ(missing.Status(), ZeltAsyncOperationStatus::Failed);
    EXPECT_EQ(MessageOf(missing),
              "can not load InternalId: Nothing/Here, AssetType: Prov.Table, ResourcesPath: Tables/Missing");
}

// The requested type is not compared with the location's, so even ProvLocale or null is accepted
// for a table location. What counts is that the location has an asset type and a path, and an
// empty path still counts as one. A location that is null or lacks these is refused.
TEST_F(ProviderTest, CanProvideNeedsAnAssetTypeAndAPathOnly) {
    assets::ObjectProvider p;
    auto typed = TableLocation("k", "Tables/Main", "assets.ObjectProvider");
    auto emptyPath = TableLocation("k", "", "assets.ObjectProvider");
    assets::Location untyped("k", "assets.ObjectProvider", nullptr, "g");
    assets::EmptyLocation empty;
    EXPECT_TRUE(p.CanProvide(&ProvTableType(), typed.get()));
    EXPECT_TRUE(p.CanProvide(&engine::TypeOf<ProvLocale>(), typed.get()));
    EXPECT_TRUE(p.CanProvide(nullptr, typed.get()));
    EXPECT_TRUE(p.CanProvide(&ProvTableType(), emptyPath.get()));
    EXPECT_FALSE(p.CanProvide(&ProvTableType(), &untyped));
    EXPECT_FALSE(p.CanProvide(&ProvTableType(), &empty));
    EXPECT_FALSE(p.CanProvide(&ProvTableType(), nullptr));
    EXPECT_EQ(p.GetDefaultType(*typed), &ProvTableType());
    // With no asset type to go by, the default falls back to the engine's base object type.
    EXPECT_EQ(p.GetDefaultType(untyped), &engine::TypeOf<engine::Object>());
}

// Scenes need an engine runtime: each frame runs the scene manager first, then the pump.
class SceneProviderTest : public ProviderTest {
protected:
    // The base SetUp runs first so that resources and providers exist before the runtime. Main is
    // requested as the starting scene, and Level is the one the tests load next to it.
    void SetUp() override {
        ProviderTest::SetUp();
        runtime = std::make_unique<engine::Runtime>();
        runtime->scenes().AddBuildScene("Assets/Scenes/Main.scene", [](engine::Scene&) {
            engine::GameObject::Create("MainRoot");
        });
        runtime->scenes().AddBuildScene("Assets/Scenes/Level.scene", [](engine::Scene&) {
            engine::GameObject::Create("LevelRoot");
        });
        runtime->scenes().LoadScene("Main");
    }
    // The runtime goes first, while the resources and the rest of the base fixture still exist.
    void TearDown() override {
        runtime.reset();
        ProviderTest::TearDown();
    }
    // The order within a frame matters: the pump sees what the engine did in the same frame.
    // Swapping the two calls would shift the frame counts that the tests below depend on.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            runtime->Step();
            Frame();
        }
    }
    // Calls the provider directly instead of going through the manager's provider list. The null
    // asset is fine here because the scene provider id alone gives the location its type.
    AsyncOperationHandle<assets::ZeltSceneInstance> LoadLevel(bool activateOnLoad, std::string path = "Assets/Scenes/Level.scene") {
        auto loc = std::make_shared<assets::Location>(path, assets::SceneProvider::Id(), nullptr, "1");
        return provider.ProvideScene(manager, loc, engine::LoadSceneMode::Additive, activateOnLoad, 0);
    }

    std::unique_ptr<engine::Runtime> runtime;
    assets::SceneProvider provider;
};

// With activation held back the operation still succeeds, before the scene exists. The expected
// 0.09 is 0.9 times 0.1, where 0.1 is what the fully activated load reports in the next test, so
// completion has to be read from IsDone and not from the percentage.
TEST_F(SceneProviderTest, HeldLoadCompletesAtNinetyPercent) {
    auto h = LoadLevel(false);
    EXPECT_FLOAT_EQ(h.PercentComplete(), 0.0f);
    Frames(5);
    ASSERT_TRUE(h.IsDone());
    EXPECT_EQ(h.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_FLOAT_EQ(h.PercentComplete(), 0.09f);
    EXPECT_EQ(runtime->scenes().GetSceneByName("Level"), nullptr);  // not activated
    // Activate only allows the engine to go on; the scene appears after the next engine step.
    h.Result().Activate();
    Frames(1);
    EXPECT_NE(runtime->scenes().GetSceneByName("Level"), nullptr);
}

// With activation allowed, the operation finishes only once the scene is there, so its result can
// be used at once.
TEST_F(SceneProviderTest, ActivatedLoadCompletesWithTheNewScene) {
    auto h = LoadLevel(true);
    Frames(4);
    ASSERT_TRUE(h.IsDone());
    EXPECT_EQ(h.Status(), ZeltAsyncOperationStatus::Succeeded);
    ASSERT_NE(h.Result().Scene(), nullptr);
    EXPECT_EQ(h.Result().Scene()->name(), "Level");
    EXPECT_FLOAT_EQ(h.PercentComplete(), 0.1f);
}

// The path is not among the build scenes, so the failure shows after a single frame. The message
// has the scene instance type but no resources path, since the location was built without an
// asset.
TEST_F(SceneProviderTest, SceneTheEngineCannotLoadFails) {
    engine::LogCapture log;
    auto h = LoadLevel(true, "Assets/Scenes/Nope.scene");
    Frames(1);
    ASSERT_TRUE(h.IsDone());
    EXPECT_EQ(h.Status(), ZeltAsyncOperationStatus::Failed);
    EXPECT_EQ(MessageOf(h), "can not load InternalId: Assets/Scenes/Nope.scene, AssetType: assets.ZeltSceneInstance, "
                            "ResourcesPath: ");
}

// The first frame's engine step comes before the pump, so the unload can take effect only in the
// second frame. The result still equals the loaded scene instance, although the scene itself is
// gone by then.
TEST_F(SceneProviderTest, ReleaseSceneUnloadsThroughTheEngine) {
    auto load = LoadLevel(true);
    Frames(4);
    ASSERT_NE(runtime->scenes().GetSceneByName("Level"), nullptr);
    auto unload = provider.ReleaseScene(manager, load);
    Frames(1);
    EXPECT_FALSE(unload.IsDone());  // the engine unloads on its next frame
    Frames(1);
    ASSERT_TRUE(unload.IsDone());
    EXPECT_EQ(unload.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_EQ(unload.Result(), load.Result());
    EXPECT_EQ(runtime->scenes().GetSceneByName("Level"), nullptr);
    EXPECT_TRUE(load.IsValid());  // not released on this path
}

// The scene is unloaded behind the provider's back, so nothing is left for the engine to do. A
// pump pass without an engine step is enough to finish the release.
TEST_F(SceneProviderTest, ReleasingASceneNoLongerLoadedSucceedsAtOnceAndReleasesTheLoad) {
    auto load = LoadLevel(true);
    Frames(4);
    runtime->scenes().UnloadSceneAsync("Level");
    Frames(1);
    // This is the reference that ReleaseScene gives back. Losing it destroys the load operation,
    // which the counter records once.
    load.Acquire();
    int destroyed = 0;
    load.Destroyed() += [&destroyed](AsyncOperationHandle<>) { ++destroyed; };
    auto unload = provider.ReleaseScene(manager, load);
    Frame();
    ASSERT_TRUE(unload.IsDone());
    EXPECT_EQ(unload.Status(), ZeltAsyncOperationStatus::Succeeded);
    EXPECT_EQ(destroyed, 1);
}

// An invalid handle is accepted as nothing to unload. The percentage is already 1 before the pump
// has run, and the operation ends as succeeded instead of failed.
TEST_F(SceneProviderTest, ReleasingThroughAnInvalidHandleSucceedsAtOnce) {
    auto unload = provider.ReleaseScene(manager, AsyncOperationHandle<assets::ZeltSceneInstance>());
    EXPECT_FLOAT_EQ(unload.PercentComplete(), 1.0f);
    Frame();
    ASSERT_TRUE(unload.IsDone());
    EXPECT_EQ(unload.Status(), ZeltAsyncOperationStatus::Succeeded);
}

class InstanceProviderTest : public SceneProviderTest {
protected:
    // Wraps a template object in an already completed operation, standing where a loaded prefab
    // would. The pump pass lets the completion be processed before the handle is used.
    AsyncOperationHandle<engine::Ref<engine::GameObject>> Template(const std::string& name) {
        engine::GameObject* t = engine::GameObject::CreateTemplate(name);
        auto h = manager.CreateCompletedOperation<engine::Ref<engine::GameObject>>(engine::Ref<engine::GameObject>(t), "");
        Frame();
        return h;
    }
    assets::InstanceProvider instances;
};

TEST_F(InstanceProviderTest, InstancesAreMadeFromTemplatesAndGiveThemBack) {
    auto h = Template("Piece");
    // The provider takes over this reference: the test never releases the handle itself, and
    // ReleaseInstance giving it back is what destroys the operation.
    h.Acquire();
    int destroyed = 0;
    h.Destroyed() += [&destroyed](AsyncOperationHandle<>) { ++destroyed; };
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    engine::GameObject* copy = instances.ProvideInstance(manager, h, assets::ZeltInstantiationParameters(parent, false));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Piece(Clone)");
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_EQ(instances.InstanceCount(), 1u);

    // Take the Ref before releasing, because the raw pointer must not be used afterwards while the
    // Ref turns false when its object is destroyed.
    engine::Ref<engine::GameObject> ref(copy);
    engine::LogCapture log;
    instances.ReleaseInstance(manager, copy);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(instances.InstanceCount(), 0u);
    EXPECT_FALSE(ref);  // destroyed (deferred: gone for every handle at once)
    EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
}

// An object the provider did not make is destroyed all the same, after a warning with its name.
// Releasing null does not fail either; it adds the second warning.
TEST_F(InstanceProviderTest, ReleasingAnUnknownInstanceWarnsAndDestroysIt) {
    engine::GameObject* stranger = engine::GameObject::Create("Stranger");
    engine::Ref<engine::GameObject> ref(stranger);
    engine::LogCapture log;
    instances.ReleaseInstance(manager, stranger);
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              std::vector<std::string>{"Releasing unknown GameObject Stranger to InstanceProvider."});
    EXPECT_FALSE(ref);
    instances.ReleaseInstance(manager, nullptr);
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 2u);
}

// A completed operation can still hold an empty reference. The provider then returns null and
// records no instance, so there is nothing to release later.
TEST_F(InstanceProviderTest, EmptyTemplateGivesNoInstance) {
    auto h = manager.CreateCompletedOperation<engine::Ref<engine::GameObject>>(engine::Ref<engine::GameObject>(), "");
    Frame();
    EXPECT_EQ(instances.ProvideInstance(manager, h, assets::ZeltInstantiationParameters()), nullptr);
    EXPECT_EQ(instances.InstanceCount(), 0u);
}

}  // namespace
