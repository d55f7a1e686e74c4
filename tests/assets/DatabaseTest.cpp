/*
 * Checks the asset database and its type table against JSON files written to a temporary folder,
 * plus two small map helpers. The fixture makes that folder the resource root and drops the held
 * type table, so a test's first ZeltTypes::Instance() call builds the table from what that test
 * stored. Tests therefore store first, then load, and compare entries, ids or logged errors. The
 * map helper tests near the end use none of this state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "assets/database/ZeltDatabase.h"
#include "assets/database/ZeltExtensions.h"
#include "assets/database/ZeltTypes.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace {

using assets::ZeltDatabase;
using assets::ZeltTypes;

struct TableAsset {};
struct OtherAsset {};

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::TypeRegistry::Register<TableAsset>("Tests.TableAsset", "AssetsTests");
        engine::TypeRegistry::Register<OtherAsset>("Tests.OtherAsset", "AssetsTests");
        // The test's name is part of the folder name, so tests run side by side in several
        // processes do not share files.
        root = std::filesystem::temp_directory_path() /
               ("zelt_db_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        engine::Resources::SetRoot(root);
        ZeltTypes::SetInstance(nullptr);
    }
    // The root and the held table are global, so both are reset before the folder goes; otherwise
    // the next test could read through them.
    void TearDown() override {
        engine::Resources::SetRoot({});
        ZeltTypes::SetInstance(nullptr);
        std::filesystem::remove_all(root);
    }
    // Stores a data asset file in the test's resource folder.
    void Store(const std::string& path, const std::string& text) {
        std::ofstream(root / (path + ".json")) << text;
        // A second Store to the same path would otherwise risk being answered from the earlier
        // read.
        engine::Resources::ClearCache();
    }
    std::filesystem::path root;
};

TEST_F(DatabaseTest, EncodeIsFnv1aOfModuleBarType) {
    // The text hashed is "a|b". Each character is xored in and the result multiplied by 16777619,
    // kept to 32 bits: 0xE40C292C after a, 0x4F2508F0 after the bar, 0x294C7DD6 after b, which is
    // 692878806.
    EXPECT_EQ(ZeltTypes::Encode("a", "b"), 692878806);
    // The hash is read as signed: a value with the top bit set comes out negative.
    EXPECT_EQ(ZeltTypes::Encode("", ""), int32_t((2166136261u ^ u'|') * 16777619u));
    EXPECT_LT(ZeltTypes::Encode("", ""), 0);
    EXPECT_EQ(ZeltTypes::Encode(engine::TypeOf<TableAsset>()), ZeltTypes::Encode("AssetsTests", "Tests.TableAsset"));
}

TEST_F(DatabaseTest, TypeTableMapsListedTypesThatExist) {
    Store("ZeltTypes", R"({"$type": "ZeltTypes", "asms": [
        {"asmName": "AssetsTests", "typeNames": ["Tests.TableAsset", "Tests.Missing", "Tests.OtherAsset"]},
        {"asmName": "NoSuchModule", "typeNames": ["Tests.TableAsset"]}]})");
    // The capture must exist before the first Instance() call, which reads and resolves the table.
    engine::LogCapture log;
    ZeltTypes& types = ZeltTypes::Instance();
    EXPECT_TRUE(log.Entries().empty());
    // Four pairs are listed, two resolve: Tests.Missing is not registered, and Tests.TableAsset
    // belongs to another module than NoSuchModule. Such names are skipped without a log.
    EXPECT_EQ(types.mapper.size(), 2u);
    const engine::TypeInfo* found = nullptr;
    EXPECT_TRUE(types.TryByUnique(ZeltTypes::Encode("AssetsTests", "Tests.TableAsset"), found));
    EXPECT_EQ(found, &engine::TypeOf<TableAsset>());
    EXPECT_TRUE(types.TryByUnique(ZeltTypes::Encode("AssetsTests", "Tests.OtherAsset"), found));
    EXPECT_EQ(found, &engine::TypeOf<OtherAsset>());
    EXPECT_FALSE(types.TryByUnique(ZeltTypes::Encode("AssetsTests", "Tests.Missing"), found));
    // A miss clears the out pointer, which still held OtherAsset from the hit above.
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(types.TryByUnique(ZeltTypes::Encode("NoSuchModule", "Tests.TableAsset"), found));
    EXPECT_EQ(&ZeltTypes::Instance(), &types);
    EXPECT_EQ(types.asms[0].ToString(), "asmName: AssetsTests, typeNames: Tests.TableAsset,Tests.Missing,Tests.OtherAsset");
}

TEST_F(DatabaseTest, MissingTypeTableGivesAnEmptyOne) {
    ZeltTypes& types = ZeltTypes::Instance();
    EXPECT_TRUE(types.asms.empty());
    EXPECT_TRUE(types.mapper.empty());
    // Held: a table stored later is not picked up by the one in use.
    Store("ZeltTypes", R"({"$type": "ZeltTypes", "asms": [{"asmName": "AssetsTests", "typeNames": ["Tests.TableAsset"]}]})");
    EXPECT_TRUE(ZeltTypes::Instance().mapper.empty());
}

TEST_F(DatabaseTest, TypeTableRoundTripsAndRebuildsItsMapper) {
    ZeltTypes table;
    table.asms.push_back({"AssetsTests", {"Tests.TableAsset"}});
    auto back = ZeltTypes::FromJson(table.ToJson());
    ASSERT_EQ(back->asms.size(), 1u);
    EXPECT_EQ(back->asms[0].typeNames, table.asms[0].typeNames);
    // The mapper is derived from asms: FromJson rebuilds it, and ToJson leaves it out.
    EXPECT_EQ(back->mapper.size(), 1u);
    EXPECT_FALSE(back->ToJson().contains("mapper"));
}

TEST_F(DatabaseTest, DatabaseRoundTripsThroughJson) {
    ZeltDatabase db;
    assets::ZeltEntry e;
    e.guid = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
    e.keys = {assets::ZeltKey::From("MainLocaleTable"), assets::ZeltKey::From(int32_t(3))};
    e.providerTypeName = "assets.ResourcesProvider";
    e.assets = {{-12345, "Localization/MainLocaleTable"}, {7, ""}};
    db.entries.push_back(e);
    Store("ZeltDatabase", db.ToJson().dump());

    auto loaded = ZeltDatabase::Load();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->Entries().size(), 1u);
    const auto& got = loaded->Entries()[0];
    // Fields are compared one by one because entry equality looks at the guid alone.
    EXPECT_EQ(got.guid, e.guid);
    EXPECT_EQ(got.keys, e.keys);
    EXPECT_EQ(got.providerTypeName, e.providerTypeName);
    EXPECT_EQ(got.assets, e.assets);
}

TEST_F(DatabaseTest, MissingOrUnreadableDatabaseIsAbsent) {
    EXPECT_FALSE(ZeltDatabase::Load());
    engine::LogCapture log;
    Store("ZeltDatabase", "{ not json");
    EXPECT_FALSE(ZeltDatabase::Load());
    Store("ZeltDatabase", R"({"$type": "ZeltTypes", "asms": []})");
    EXPECT_FALSE(ZeltDatabase::Load());
    // One error in total for the two bad files. The first Load ran before the capture and is not
    // counted.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_FALSE(ZeltDatabase::Parse("[]"));
}

TEST_F(DatabaseTest, BadPartsOfTheDatabaseAreLoggedAndLeftOut) {
    // Five parts are bad: the entry 42, the numeric guid, the key "oops", the id 4294967296, which
    // is 2^32 and too large for an int32, and the asset without an id. Each costs one error and
    // drops only that part.
    Store("ZeltDatabase", R"({"$type": "ZeltDatabase", "entries": [
        42,
        {"guid": 5, "keys": [{"keyString": "AAEAAABh"}, "oops"], "providerTypeName": "P",
         "assets": [{"assetTypeInt": 4294967296, "resourcesPath": "x"}, {"assetTypeInt": -1, "resourcesPath": "y"},
                    {"resourcesPath": "z"}]},
        {"guid": "g2"}]})");
    engine::LogCapture log;
    auto db = ZeltDatabase::Load();
    ASSERT_TRUE(db);
    ASSERT_EQ(db->entries.size(), 2u);
    EXPECT_EQ(db->entries[0].guid, "");
    ASSERT_EQ(db->entries[0].keys.size(), 1u);
    EXPECT_EQ(db->entries[0].keys[0].To(), assets::KeyObject("a"));
    ASSERT_EQ(db->entries[0].assets.size(), 1u);
    EXPECT_EQ(db->entries[0].assets[0].resourcesPath, "y");
    EXPECT_EQ(db->entries[1].guid, "g2");
    EXPECT_TRUE(db->entries[1].keys.empty());
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 5u);
}

TEST_F(DatabaseTest, EntriesAreEqualByGuid) {
    assets::ZeltEntry a{"g", {assets::ZeltKey::From("x")}, "P", {}};
    assets::ZeltEntry b{"g", {}, "Q", {{1, "p"}}};
    assets::ZeltEntry c{"h", a.keys, "P", {}};
    // a and b differ in all but the guid, c shares all but the guid with a.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.Hash(), b.Hash());
    EXPECT_FALSE(a == c);
    EXPECT_EQ(assets::ZeltEntry{}.Hash(), 0u);
}

TEST_F(DatabaseTest, AssetTextForm) {
    EXPECT_EQ((assets::ZeltAsset{-5, "Tables/Main"}).ToString(), "assetTypeInt: -5, resourcesPath: Tables/Main");
}

TEST(TryMaxMatchTest, ExactKeyThenBestScoreFirstInOrder) {
    std::map<std::string, int> map{{"apple", 1}, {"apply", 2}, {"banana", 3}};
    int v = -1;
    EXPECT_TRUE(assets::ZeltExtensions::TryMaxMatch(map, "banana", v));
    EXPECT_EQ(v, 3);
    EXPECT_TRUE(assets::ZeltExtensions::TryMaxMatch(map, "appl", v));
    EXPECT_EQ(v, 1);  // ties with "apply"; the first in order wins
    EXPECT_TRUE(assets::ZeltExtensions::TryMaxMatch(map, "qqq", v));  // every score is at least 1
    EXPECT_EQ(v, 1);
    std::map<std::string, int> empty;
    // 9 is a marker: a failed match must overwrite it with 0, the default of the value type.
    v = 9;
    EXPECT_FALSE(assets::ZeltExtensions::TryMaxMatch(empty, "x", v));
    EXPECT_EQ(v, 0);
}

TEST(AddItemTest, CreatesTheCollectionOnFirstUse) {
    std::map<std::string, std::vector<int>> map;
    assets::ZeltExtensions::AddItem(map, std::string("k"), 1);
    assets::ZeltExtensions::AddItem(map, std::string("k"), 2);
    EXPECT_EQ(map["k"], (std::vector<int>{1, 2}));
}

}  // namespace
