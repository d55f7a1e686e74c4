/*
 * Checks asset references: how the key is built from the guid and the sub-object name, how the one
 * load handle is kept and released, how scenes and instances go through a reference, which objects
 * the typed references accept, and the JSON form. Tests that load call Initialize() first and then
 * step frames with Frames or FramesUntil, because a load is not done when its call returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FacadeTestSupport.h"
#include "assets/references/AssetReference.h"
#include "assets/references/AssetReferenceT.h"
#include "assets/references/AssetReferenceTypes.h"
#include "engine/core/Log.h"

namespace assets::testing {
namespace {

// 32 hexadecimal digits without dashes, a form that RuntimeKeyIsValid accepts.
constexpr const char* kGuid = "5f0c2a9e8d7b4c1fa3e6b2d4c8f01a37";

class AssetReferenceTest : public FacadeFixture {};

TEST_F(AssetReferenceTest, KeyIsTheGuidAndTheSubObjectName) {
    struct Case {
        std::string guid, subObject, key;
        bool valid;
    };
    // The key is built even from a malformed guid: "not-a-guid" with "Face" gives
    // "not-a-guid[Face]", which is not valid. The plain and the dashed form both pass; the last
    // case has 31 digits, one too few.
    const std::vector<Case> cases = {
        {kGuid, "", kGuid, true},
        {kGuid, "Face", std::string(kGuid) + "[Face]", true},
        {"5f0c2a9e-8d7b-4c1f-a3e6-b2d4c8f01a37", "", "5f0c2a9e-8d7b-4c1f-a3e6-b2d4c8f01a37", true},
        {"not-a-guid", "Face", "not-a-guid[Face]", false},
        {"", "", "", false},
        {"5f0c2a9e8d7b4c1fa3e6b2d4c8f01a3", "", "5f0c2a9e8d7b4c1fa3e6b2d4c8f01a3", false},
    };
    for (const Case& c : cases) {
        AssetReference r(c.guid);
        r.SetSubObjectName(c.subObject);
        EXPECT_EQ(r.RuntimeKey(), KeyObject(c.key)) << c.key;
        EXPECT_EQ(r.RuntimeKeyIsValid(), c.valid) << c.key;
        // The text form shows the guid alone; the sub-object name does not appear in it.
        EXPECT_EQ(r.ToString(), "[" + c.guid + "]");
    }
}

TEST_F(AssetReferenceTest, SubObjectTypeNeedsANameAndAKnownType) {
    AssetReference r(kGuid);
    r.SetSubObjectType(FacadeTableType().FullName());
    EXPECT_EQ(r.SubOjbectType(), nullptr);  // no sub-object name
    r.SetSubObjectName("Main");
    // The type name set earlier was kept while there was no sub-object name, so adding the name is
    // enough to resolve it. The comparison is by address: the very same TypeInfo object must come
    // back.
    EXPECT_EQ(r.SubOjbectType(), &FacadeTableType());
    r.SetSubObjectType("No.Such.Type");
    EXPECT_EQ(r.SubOjbectType(), nullptr);
}

TEST_F(AssetReferenceTest, LoadsOnceUntilReleased) {
    Initialize();
    AssetReferenceT<TablePtr> r("guid-a");
    EXPECT_FALSE(r.IsValid());
    // With nothing loaded the reference counts as done although it is not valid, so IsDone alone
    // does not tell that an asset is there.
    EXPECT_TRUE(r.IsDone());
    EXPECT_FALSE(r.Asset().HasValue());
    auto h = r.LoadAssetAsync();
    EXPECT_TRUE(r.IsValid());
    // The handle is held at once, but its result arrives only when a frame runs.
    EXPECT_FALSE(r.IsDone());
    Frames(1);
    EXPECT_EQ(h.Result(), tableA);
    EXPECT_EQ(r.Asset().As<TablePtr>(), tableA);

    engine::LogCapture log;
    // Asset and scene loads share the reference's one handle, so after an asset load both kinds
    // are refused. Each refusal returns an invalid handle and logs one error instead of throwing.
    EXPECT_FALSE(r.LoadAssetAsync().IsValid());
    EXPECT_FALSE(r.LoadSceneAsync().IsValid());
    EXPECT_EQ(
        log.Texts(engine::LogLevel::Error),
        (std::vector<std::string>{"Attempting to load AssetReference that has already been loaded. Handle is "
                                  "exposed through getter OperationHandle",
                                  "Attempting to load AssetReference Scene that has already been loaded. "
                                  "Handle is exposed through getter OperationHandle"}));
    // The refused calls must leave the first handle in place.
    EXPECT_EQ(r.OperationHandle(), AsyncOperationHandle<>(h));

    r.ReleaseAsset();
    EXPECT_FALSE(r.IsValid());
    // Releasing gives up the held handle, so the same reference can load once more.
    auto again = r.LoadAsset();
    Frames(1);
    EXPECT_EQ(again.Result(), tableA);
}

TEST_F(AssetReferenceTest, ReleasingAnUnloadedReferenceWarnsAndChangesNothing) {
    AssetReference r(kGuid);
    engine::LogCapture log;
    r.ReleaseAsset();
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              std::vector<std::string>{"Cannot release a null or unloaded asset."});
    EXPECT_FALSE(r.IsValid());
    EXPECT_EQ(r.AssetGUID(), kGuid);
}

TEST_F(AssetReferenceTest, ScenesLoadThroughTheReferenceAndUnloadThroughItsHandle) {
    Initialize();
    AssetReference r("Level");
    auto h = r.LoadSceneAsync(engine::LoadSceneMode::Additive);
    FramesUntil([&] { return h.IsDone(); });
    // An ASSERT, because unloading below makes no sense when the scene never came up.
    ASSERT_NE(runtime->scenes().GetSceneByName("Level"), nullptr);
    EXPECT_FALSE(r.Asset().HasValue());  // a scene is no object
    auto unload = r.UnLoadScene();
    FramesUntil([&] { return unload.IsDone(); });
    EXPECT_EQ(runtime->scenes().GetSceneByName("Level"), nullptr);
    EXPECT_TRUE(r.IsValid());  // the reference keeps its handle until released
}

TEST_F(AssetReferenceTest, InstancesAreMadeByKeyAndTracked) {
    Initialize();
    AssetReferenceSceneObject r("guid-piece");
    auto h = r.InstantiateAsync();
    // Two instances from one reference are allowed, unlike two loads, because neither call
    // occupies the reference's handle.
    auto placed = r.InstantiateAsync(engine::Vector3{1, 2, 0}, engine::Quaternion{0, 0, 0, 1});
    Frames(1);
    ASSERT_TRUE(h.Result());
    EXPECT_EQ(placed.Result()->transform().position(), (engine::Vector3{1, 2, 0}));
    EXPECT_FALSE(r.IsValid());  // instantiation keeps no handle
    h.Acquire();
    engine::Ref<engine::GameObject> instance = h.Result();
    r.ReleaseInstance(instance.get());
    // The Ref turns false once its object is destroyed, which shows that ReleaseInstance destroyed
    // it even though the handle was acquired once more above.
    EXPECT_FALSE(instance);
}

TEST_F(AssetReferenceTest, TypedReferencesValidateTheirTypeOnly) {
    // Objects as the resource store hands them out: known by the type they are stored under.
    auto stored = [](const engine::TypeInfo& type) {
        // The payload is a mere int: validation should look at the TypeInfo given beside it, so no
        // real texture or sprite has to be made.
        return BoxedValue::FromShared(std::make_shared<int>(0), type);
    };
    auto texture = stored(engine::TypeOf<engine::Texture>());
    auto sprite = stored(engine::TypeOf<engine::Sprite>());
    auto atlas = BoxedValue::From(std::make_shared<SpriteAtlas>());
    auto volume = BoxedValue::From(std::make_shared<Texture3D>());
    auto piece = BoxedValue::From(SceneObject(pieceTemplate));
    // The last object is an empty BoxedValue, which only the untyped reference accepts.
    const std::vector<BoxedValue> objects = {texture, sprite, atlas, volume, piece, BoxedValue()};

    struct Case {
        const char* name;
        std::unique_ptr<AssetReference> reference;
        std::vector<bool> accepts;  // in the order of `objects`
        bool acceptsPath;
    };
    // Filled with push_back because Case holds a unique_ptr: an initializer list would have to
    // copy its elements. Each `accepts` list needs one entry per object, as the loop below indexes
    // it by the object's position.
    std::vector<Case> cases;
    cases.push_back(
        {"AssetReference", std::make_unique<AssetReference>(), {true, true, true, true, true, true}, true});
    cases.push_back({"Texture",
                     std::make_unique<AssetReferenceTexture>(),
                     {true, false, false, false, false, false},
                     false});
    // Accepts the object stored under engine::Texture, just as the Texture reference does; the
    // Texture3D is refused by both.
    cases.push_back({"Texture2D",
                     std::make_unique<AssetReferenceTexture2D>(),
                     {true, false, false, false, false, false},
                     false});
    cases.push_back({"Texture3D",
                     std::make_unique<AssetReferenceTexture3D>(),
                     {false, false, false, true, false, false},
                     false});
    cases.push_back({"Sprite",
                     std::make_unique<AssetReferenceSprite>(),
                     {false, true, false, false, false, false},
                     false});
    // Takes the atlas that holds the sprites, not a sprite itself.
    cases.push_back({"AtlasedSprite",
                     std::make_unique<AssetReferenceAtlasedSprite>(),
                     {false, false, true, false, false, false},
                     false});
    cases.push_back({"SceneObject",
                     std::make_unique<AssetReferenceSceneObject>(),
                     {false, false, false, false, true, false},
                     false});
    for (const Case& c : cases) {
        for (size_t i = 0; i < objects.size(); ++i)
            EXPECT_EQ(c.reference->ValidateAsset(objects[i]), c.accepts[i]) << c.name << " object " << i;
        // Given a path instead of an object, only the untyped reference says yes.
        EXPECT_EQ(c.reference->ValidateAsset(std::string("Art/Sprites/Melon")), c.acceptsPath) << c.name;
    }
}

// A record that holds references, stored as JSON with them.
struct PieceRecord {
    std::string name;
    AssetReferenceSprite icon;
    AssetReference prefab;
};
// nlohmann::json finds this pair by argument-dependent lookup, so both functions must keep these
// names and stay in the namespace of PieceRecord. The references are converted by their own
// functions.
void to_json(nlohmann::json& j, const PieceRecord& r) {
    j = {{"name", r.name}, {"icon", r.icon}, {"prefab", r.prefab}};
}
void from_json(const nlohmann::json& j, PieceRecord& r) {
    // `at` throws when a field is missing, so a stored record must hold all three.
    r.name = j.at("name").get<std::string>();
    j.at("icon").get_to(r.icon);
    j.at("prefab").get_to(r.prefab);
}

TEST_F(AssetReferenceTest, ReferencesAreStoredWithTheirOwner) {
    PieceRecord record{"Cat", AssetReferenceSprite(kGuid), AssetReference("guid-piece")};
    record.icon.SetSubObjectName("Face");
    record.icon.SetSubObjectType("engine.Sprite");
    nlohmann::json stored = record;
    // The whole object is compared, so a field added to the stored form fails here as well as a
    // missing one.
    EXPECT_EQ(stored["icon"], (nlohmann::json{{"m_AssetGUID", kGuid},
                                              {"m_SubObjectName", "Face"},
                                              {"m_SubObjectType", "engine.Sprite"}}));

    PieceRecord back = stored.get<PieceRecord>();
    EXPECT_EQ(back.icon.RuntimeKey(), record.icon.RuntimeKey());
    EXPECT_EQ(back.icon.StoredSubObjectType(), "engine.Sprite");
    EXPECT_EQ(back.prefab.AssetGUID(), "guid-piece");

    // Records written before the field was renamed.
    auto old = nlohmann::json::parse(R"({"name": "Dog", "icon": {"m_assetGUID": "old-guid"},
                                         "prefab": {"m_assetGUID": "old", "m_AssetGUID": "new"}})");
    // The old field name is read when it stands alone; when both are present the newer one wins,
    // so "old" beside "new" gives "new". A missing sub-object name reads as empty and is no error.
    PieceRecord older = old.get<PieceRecord>();
    EXPECT_EQ(older.icon.AssetGUID(), "old-guid");
    EXPECT_EQ(older.icon.SubObjectName(), "");
    EXPECT_EQ(older.prefab.AssetGUID(), "new");
}

}  // namespace
}  // namespace assets::testing
