/*
 * Checks how catalog entries and build scenes become locations, and which keys and types find them
 * again. The fixture installs a type table and makes an empty database; a test fills the database
 * and then calls Indexed, which hands it to the manager and lets a locator build its index in
 * Init. Locate answers from that index through an out parameter: false leaves the list null, while
 * true can still come with an empty list when the type filter rejects what the key found. The type
 * table is process-wide state, so the fixture clears it after a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/ZeltManager.h"
#include "assets/ZeltSceneInstance.h"
#include "assets/database/AssetLocator.h"
#include "assets/database/EmptyLocation.h"
#include "assets/database/Location.h"
#include "assets/database/SceneLocator.h"
#include "assets/database/ZeltDatabase.h"
#include "assets/database/ZeltExtensions.h"
#include "assets/database/ZeltLocatorInfo.h"
#include "assets/database/ZeltTypes.h"
#include "assets/providers/SceneProvider.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

using assets::KeyObject;
using assets::ZeltTypes;
using Locations = assets::IList<std::shared_ptr<assets::IZeltLocation>>;

struct LocatorBaseAsset {
    virtual ~LocatorBaseAsset() = default;
};
struct LocatorTableAsset : LocatorBaseAsset {};
struct LocaleAsset {};

// The static reference registers the type once, however many tests call this, and keeps its
// address fixed, which the tests rely on when they compare type pointers. Naming LocatorBaseAsset
// as the base is what later lets a lookup by Base() match a table asset.
const engine::TypeInfo& Table() {
    static const auto& t = engine::TypeRegistry::Register<LocatorTableAsset, LocatorBaseAsset>("Locator.LocatorTableAsset", "AssetsTests");
    return t;
}
const engine::TypeInfo& Base() {
    static const auto& t = engine::TypeRegistry::Register<LocatorBaseAsset>("Locator.LocatorBaseAsset", "AssetsTests");
    return t;
}
const engine::TypeInfo& Locale() {
    static const auto& t = engine::TypeRegistry::Register<LocaleAsset>("Locator.LocaleAsset", "AssetsTests");
    return t;
}

int32_t TableId() { return ZeltTypes::Encode(Table()); }
int32_t LocaleId() { return ZeltTypes::Encode(Locale()); }
// An id that the fixture's type table does not resolve, so a location built from it logs an error
// and gets no type from the asset.
constexpr int32_t kUnknownId = 12345;

// Builds a database entry from plain values. Keys go through ZeltKey::From and so are stored in
// encoded form; a test that needs a malformed key has to add it to the entry afterwards.
assets::ZeltEntry Entry(std::string guid, std::vector<KeyObject> keys, std::vector<assets::ZeltAsset> list,
                        std::string provider = "assets.ResourcesProvider") {
    assets::ZeltEntry e;
    e.guid = std::move(guid);
    for (auto& k : keys) e.keys.push_back(assets::ZeltKey::From(k));
    e.providerTypeName = std::move(provider);
    e.assets = std::move(list);
    return e;
}

// The list is dereferenced without a null check, so call this only after a Locate that returned
// true. The "<absent>" marker keeps a missing internal id apart from an empty one.
std::vector<std::string> InternalIds(const Locations& list) {
    std::vector<std::string> out;
    for (auto& l : *list) out.push_back(l->InternalId().value_or("<absent>"));
    return out;
}

class LocatorTest : public ::testing::Test {
protected:
    // The three types are registered before the mapper is rebuilt, because the table knows them
    // only by assembly and class name. The database starts without entries and is not yet given to
    // the manager.
    void SetUp() override {
        Base();
        Table();
        Locale();
        auto types = std::make_shared<ZeltTypes>();
        // The base type is left out of the table on purpose of the lookup tests: it has no entry
        // here and is matched only through the registered inheritance.
        types->asms.push_back({"AssetsTests", {"Locator.LocatorTableAsset", "Locator.LocaleAsset"}});
        types->RebuildMapper();
        ZeltTypes::SetInstance(types);
        db = std::make_shared<assets::ZeltDatabase>();
    }
    void TearDown() override { ZeltTypes::SetInstance(nullptr); }

    // Add entries to db before calling this, since the locations are built during Init.
    // SetCatalogData has to come first because Init throws when the manager has no database.
    template <class L>
    std::shared_ptr<L> Indexed() {
        manager.SetCatalogData(db);
        auto locator = std::make_shared<L>();
        locator->Init(manager);
        return locator;
    }

    assets::ZeltManager manager;
    std::shared_ptr<assets::ZeltDatabase> db;
};

TEST_F(LocatorTest, LocationTakesPathAndTypeFromItsAsset) {
    assets::ZeltAsset asset{TableId(), "Tables/Main"};
    assets::Location loc("Main", "assets.ResourcesProvider", &asset, "g");
    EXPECT_EQ(loc.InternalId(), "Main");
    EXPECT_EQ(loc.ProviderId(), "assets.ResourcesProvider");
    EXPECT_EQ(loc.Guid(), "g");
    EXPECT_EQ(loc.AssetType(), &Table());
    EXPECT_EQ(loc.ResourcesPath(), "Tables/Main");
    EXPECT_EQ(loc.ToString(), "InternalId: Main, AssetType: Locator.LocatorTableAsset, ResourcesPath: Tables/Main");

    // A null asset is allowed and leaves both type and path absent; ToString then prints nothing
    // after their labels instead of failing.
    assets::Location bare(std::nullopt, "P", nullptr, "g");
    EXPECT_EQ(bare.AssetType(), nullptr);
    EXPECT_FALSE(bare.ResourcesPath());
    EXPECT_EQ(bare.ToString(), "InternalId: , AssetType: , ResourcesPath: ");
    // The id is guid, internal id and full type name joined without separators: "g" + "Main" +
    // "Locator.LocatorTableAsset". A null location gives an empty string.
    EXPECT_EQ(assets::ZeltExtensions::GetId(&loc), "gMainLocator.LocatorTableAsset");
    EXPECT_EQ(assets::ZeltExtensions::GetId(nullptr), "");
}

// A type id that cannot be resolved is not fatal: the constructor logs one error and still takes
// the path from the asset.
TEST_F(LocatorTest, UnknownTypeIdIsLoggedAndLeavesTheTypeAbsent) {
    engine::LogCapture log;
    assets::ZeltAsset asset{kUnknownId, "x"};
    assets::Location loc("k", "P", &asset, "g");
    EXPECT_EQ(loc.AssetType(), nullptr);
    EXPECT_EQ(loc.ResourcesPath(), "x");
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{"Can not Load Type 12345"});
}

// The asset carries an unresolvable id, so the scene instance type can only have come from the
// provider id.
TEST_F(LocatorTest, SceneProviderLocationsHaveTheSceneInstanceType) {
    assets::ZeltAsset asset{kUnknownId, "Assets/Scenes/Main.scene"};
    engine::LogCapture log;
    assets::Location loc("Assets/Scenes/Main.scene", assets::SceneProvider::Id(), &asset, "g");
    EXPECT_EQ(loc.AssetType(), &engine::TypeOf<assets::ZeltSceneInstance>());
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);  // the id is still looked up
}

TEST_F(LocatorTest, EmptyLocation) {
    assets::EmptyLocation e;
    EXPECT_EQ(e.InternalId(), "");
    EXPECT_EQ(e.Guid(), "");
    EXPECT_FALSE(e.ProviderId());
    EXPECT_FALSE(e.ResourcesPath());
    EXPECT_EQ(e.AssetType(), nullptr);
    EXPECT_EQ(e.ToString(), "EmptyLocation");
}

// A text key finds the one location built for it, while the guid finds the locations of all the
// entry's keys in key order, here "a" then "b". A failed lookup also resets the list left over
// from the previous call to null.
TEST_F(LocatorTest, AssetLocatorFindsTextKeysAndGuids) {
    db->entries.push_back(Entry("g1", {"a", "b"}, {{TableId(), "Tables/A"}}));
    auto locator = Indexed<assets::AssetLocator>();
    Locations found;
    ASSERT_TRUE(locator->Locate("a", nullptr, found));
    EXPECT_EQ(InternalIds(found), std::vector<std::string>{"a"});
    EXPECT_EQ(found->at(0)->Guid(), "g1");
    EXPECT_EQ(found->at(0)->ResourcesPath(), "Tables/A");
    ASSERT_TRUE(locator->Locate("g1", nullptr, found));
    EXPECT_EQ(InternalIds(found), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(locator->Locate("c", nullptr, found));
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(locator->Locate(KeyObject(), nullptr, found));
    EXPECT_EQ(locator->LocatorId(), "assets.AssetLocator");
    EXPECT_EQ(locator->Keys(), nullptr);
}

// One key with two assets gives two locations, and the requested type narrows them. A null type
// means no filter, and a base type accepts derived assets, so Base() finds "T" but not "L".
TEST_F(LocatorTest, AssetLocatorFiltersByTypeAndItsBases) {
    db->entries.push_back(Entry("g1", {"k"}, {{TableId(), "T"}, {LocaleId(), "L"}}));
    auto locator = Indexed<assets::AssetLocator>();
    const struct {
        const engine::TypeInfo* type;
        std::vector<std::string> paths;
    } cases[] = {
        {nullptr, {"T", "L"}},
        {&Table(), {"T"}},
        {&Base(), {"T"}},
        {&Locale(), {"L"}},
        {&engine::TypeOf<int>(), {}},  // known key, no location of that type: true and empty
    };
    for (const auto& c : cases) {
        Locations found;
        ASSERT_TRUE(locator->Locate("k", c.type, found));
        std::vector<std::string> paths;
        for (auto& l : *found) paths.push_back(*l->ResourcesPath());
        EXPECT_EQ(paths, c.paths) << (c.type ? c.type->FullName() : "no type");
    }
}

// The two integers and the text "5" are three separate keys, because the kind of a key is part of
// its identity. All are in the index, yet Locate refuses the integer even though Data holds it.
TEST_F(LocatorTest, AssetLocatorIndexesOtherKindsButAnswersTextOnly) {
    db->entries.push_back(Entry("g1", {int32_t(5), uint16_t(5), "5"}, {{TableId(), "T"}}));
    auto locator = Indexed<assets::AssetLocator>();
    Locations found;
    EXPECT_FALSE(locator->Locate(int32_t(5), nullptr, found));
    EXPECT_EQ(locator->Data().count(KeyObject(int32_t(5))), 1u);
    EXPECT_EQ(locator->Data().count(KeyObject(uint16_t(5))), 1u);
    ASSERT_TRUE(locator->Locate("5", nullptr, found));
    EXPECT_EQ(found->size(), 1u);
    ASSERT_TRUE(locator->Locate("g1", nullptr, found));
    // One location per key: the non-text keys give locations without internal id.
    EXPECT_EQ(InternalIds(found), (std::vector<std::string>{"<absent>", "<absent>", "5"}));
}

// Two keys times one asset make two locations, and so two logged errors. Without a type they fail
// the typed lookup, which still returns true because the key is known; an untyped lookup finds
// them.
TEST_F(LocatorTest, UnknownTypeIdsAreFilteredOutOfTypedLookups) {
    db->entries.push_back(Entry("g1", {"k", "j"}, {{kUnknownId, "U"}}));
    engine::LogCapture log;
    auto locator = Indexed<assets::AssetLocator>();
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 2u);  // once per location built
    Locations found;
    ASSERT_TRUE(locator->Locate("k", &Table(), found));
    EXPECT_TRUE(found->empty());
    ASSERT_TRUE(locator->Locate("k", nullptr, found));
    EXPECT_EQ(found->size(), 1u);
}

// One bad key stands before the good one and one after it, to show that neither stops the loop
// over keys or the entries that follow. Each bad key logs one exception and one error, hence two
// of both.
TEST_F(LocatorTest, BadKeysAreLoggedAndTheRestIsIndexed) {
    auto bad = Entry("g1", {"good"}, {{TableId(), "T"}});
    bad.keys.insert(bad.keys.begin(), assets::ZeltKey("BAAA"));  // an Int32 cut short
    bad.keys.push_back(assets::ZeltKey(""));
    db->entries.push_back(bad);
    db->entries.push_back(Entry("g2", {"other"}, {{TableId(), "T2"}}));
    engine::LogCapture log;
    auto locator = Indexed<assets::AssetLocator>();
    EXPECT_EQ(log.Texts(engine::LogLevel::Exception).size(), 2u);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 2u);
    Locations found;
    EXPECT_TRUE(locator->Locate("good", nullptr, found));
    EXPECT_TRUE(locator->Locate("other", nullptr, found));
    // Only the good key produced a location, so the guid finds one and not three.
    ASSERT_TRUE(locator->Locate("g1", nullptr, found));
    EXPECT_EQ(found->size(), 1u);
}

// The guid is indexed through the locations built per key. With no keys there are none, so even
// the guid is unknown.
TEST_F(LocatorTest, EntryWithoutKeysIsNotIndexedAtAll) {
    db->entries.push_back(Entry("g1", {}, {{TableId(), "T"}}));
    auto locator = Indexed<assets::AssetLocator>();
    Locations found;
    EXPECT_FALSE(locator->Locate("g1", nullptr, found));
}

// The fixture's db exists, but these locators are initialised without Indexed, so the manager was
// never given it.
TEST_F(LocatorTest, MissingDatabaseFailsBothLocators) {
    EXPECT_THROW(assets::AssetLocator().Init(manager), engine::InvalidOperationException);
    EXPECT_THROW(assets::SceneLocator().Init(manager), engine::InvalidOperationException);
}

TEST(SceneLocatorKeysTest, BuildSceneKeySets) {
    // The keys are the build index, the full path, the path without its first 7 characters and its
    // extension, and the bare file name. "Assets/Main.scene" gives "Main" for both of the last
    // two, and it is kept once. A dot in a folder name is not an extension, so "Scenes.v2/Main"
    // stays whole. "A/b.sc" has 6 characters, too few to cut 7, so only index and path remain, as
    // for the blank path.
    const struct {
        int32_t index;
        std::string path;
        std::vector<KeyObject> keys;
    } cases[] = {
        {2, "Assets/Scenes/Main.scene", {int32_t(2), "Assets/Scenes/Main.scene", "Scenes/Main", "Main"}},
        {0, "Assets/Main.scene", {int32_t(0), "Assets/Main.scene", "Main"}},
        {1, "Assets/Scenes.v2/Main", {int32_t(1), "Assets/Scenes.v2/Main", "Scenes.v2/Main", "Main"}},
        // The 7 characters go whatever the path begins with.
        {3, "Levels/Hard/Boss.scene", {int32_t(3), "Levels/Hard/Boss.scene", "Hard/Boss", "Boss"}},
        {4, "A/b.sc", {int32_t(4), "A/b.sc"}},
        {5, "   ", {int32_t(5), "   "}},
    };
    for (const auto& c : cases) EXPECT_EQ(assets::SceneLocator::BuildSceneKeys(c.index, c.path), c.keys) << c.path;
}

// Build scenes are added before Indexed because Init reads them from the running engine. Their
// order sets the indexes used as keys: Title is 0, Assets/Main is 1 and Scenes/Main is 2.
TEST_F(LocatorTest, SceneLocatorFindsBuildScenesForTheSceneInstanceTypeOnly) {
    engine::Runtime rt;
    rt.scenes().AddBuildScene("Assets/Scenes/Title.scene", nullptr);
    rt.scenes().AddBuildScene("Assets/Main.scene", nullptr);
    rt.scenes().AddBuildScene("Assets/Scenes/Main.scene", nullptr);
    auto locator = Indexed<assets::SceneLocator>();
    const engine::TypeInfo* scene = &engine::TypeOf<assets::ZeltSceneInstance>();

    // Whichever key is used, the internal id is the full scene path.
    const std::pair<KeyObject, std::string> found[] = {
        {int32_t(2), "Assets/Scenes/Main.scene"},
        {"Assets/Scenes/Main.scene", "Assets/Scenes/Main.scene"},
        {"Scenes/Main", "Assets/Scenes/Main.scene"},
        {"Title", "Assets/Scenes/Title.scene"},
        {int32_t(1), "Assets/Main.scene"},
    };
    for (const auto& [key, path] : found) {
        Locations list;
        ASSERT_TRUE(locator->Locate(key, scene, list)) << key.ToString();
        ASSERT_EQ(list->size(), 1u) << key.ToString();
        EXPECT_EQ(list->at(0)->InternalId(), path);
        EXPECT_EQ(list->at(0)->ProviderId(), assets::SceneProvider::Id());
        EXPECT_EQ(list->at(0)->AssetType(), scene);
    }
    // "Main" names both the project-folder scene and Scenes/Main, in build order.
    Locations list;
    ASSERT_TRUE(locator->Locate("Main", scene, list));
    EXPECT_EQ(InternalIds(list), (std::vector<std::string>{"Assets/Main.scene", "Assets/Scenes/Main.scene"}));
    // A build scene has no catalog guid; its index written as text takes that place.
    EXPECT_EQ(list->at(1)->Guid(), "2");

    // Unlike the asset locator, this one does not treat a null type as "no filter": the scene
    // instance type has to be asked for. The index key must also be an int32_t, so a uint16_t 2
    // finds nothing.
    EXPECT_FALSE(locator->Locate("Main", nullptr, list));
    EXPECT_EQ(list, nullptr);
    EXPECT_FALSE(locator->Locate("Main", &Table(), list));
    EXPECT_FALSE(locator->Locate(uint16_t(2), scene, list));
    EXPECT_FALSE(locator->Locate(KeyObject(), scene, list));
}

// Database entries are taken up only when their provider is the scene provider, so "Table" stays
// unknown here. For a scene entry the asset's path becomes the internal id, not the key "Level1",
// and the resources path is left absent.
TEST_F(LocatorTest, SceneLocatorIndexesDatabaseSceneEntries) {
    db->entries.push_back(Entry("gs", {"Level1"}, {{kUnknownId, "Assets/Levels/One.scene"}}, assets::SceneProvider::Id()));
    db->entries.push_back(Entry("gt", {"Table"}, {{TableId(), "T"}}));
    auto locator = Indexed<assets::SceneLocator>();
    const engine::TypeInfo* scene = &engine::TypeOf<assets::ZeltSceneInstance>();
    Locations list;
    ASSERT_TRUE(locator->Locate("Level1", scene, list));
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->at(0)->InternalId(), "Assets/Levels/One.scene");
    EXPECT_EQ(list->at(0)->AssetType(), scene);
    EXPECT_FALSE(list->at(0)->ResourcesPath());
    EXPECT_TRUE(locator->Locate("gs", scene, list));
    EXPECT_FALSE(locator->Locate("Table", scene, list));
}

// UpdateContent replaces locator, hash and catalog location together. Having a hash and a location
// afterwards does not make CanUpdateContent true.
TEST(ZeltLocatorInfoTest, HoldsItsLocatorAndNeverUpdates) {
    auto a = std::make_shared<assets::AssetLocator>();
    auto b = std::make_shared<assets::SceneLocator>();
    assets::ZeltLocatorInfo info(a, std::nullopt, nullptr);
    EXPECT_EQ(info.Locator(), a);
    EXPECT_FALSE(info.CanUpdateContent());
    EXPECT_EQ(info.HashLocation(), nullptr);
    EXPECT_FALSE(info.ContentUpdateAvailable());
    auto where = std::make_shared<assets::EmptyLocation>();
    info.UpdateContent(b, "h", where);
    EXPECT_EQ(info.Locator(), b);
    EXPECT_EQ(info.LocalHash(), "h");
    EXPECT_EQ(info.CatalogLocation(), where);
    EXPECT_FALSE(info.CanUpdateContent());
}

}  // namespace
