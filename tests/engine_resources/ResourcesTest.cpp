/*
 * Exercises the resource store: paths without extensions are turned into typed assets that come
 * from files, through loaders chosen by type, or from objects registered in memory. The fixture
 * builds a small store in a temporary folder, points the static Resources interface at it and
 * undoes both afterwards, because that state is shared by the whole process. Tests check the
 * returned asset together with the captured log, since a missing asset must stay silent while a
 * damaged or refused one must report an error. The last two tests work without the fixture and
 * cover the choice of the root folder and raw file reading.
 */
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/resources/ResourceFile.h"
#include "engine/resources/TextAsset.h"

namespace fs = std::filesystem;
using engine::AnyAsset;
using engine::LogCapture;
using engine::LogLevel;
using engine::Resources;
using engine::TextAsset;
using engine::TypeOf;

namespace rtest {

// The defaults differ from the values in settings.json (false and 7), so a loaded object cannot be
// mistaken for a default one.
struct Settings {
    bool displayWhenRequest = true;
    int volume = 0;
};
struct SpriteBase {
    virtual ~SpriteBase() = default;
    int base = 1;
};
// Registered with SpriteBase as its base, which lets a request for the base type find it.
struct Sprite : SpriteBase {
    int id = 0;
};

}  // namespace rtest

using rtest::Settings;
using rtest::Sprite;
using rtest::SpriteBase;

namespace {

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before the next line runs.
    std::ofstream(p, std::ios::binary) << text;
}

class ResourcesTest : public ::testing::Test {
protected:
    // Runs once for the suite, unlike the loader registration in SetUp. The names given here are
    // what "$type" in the JSON files is matched against.
    static void SetUpTestSuite() {
        engine::TypeRegistry::Register<Settings>("Test.Settings");
        engine::TypeRegistry::Register<SpriteBase>("Test.SpriteBase");
        engine::TypeRegistry::Register<Sprite, SpriteBase>("Test.Sprite");
    }

    void SetUp() override {
        // Loaders belong to the engine services, which are fresh for every test.
        Resources::RegisterJsonLoader<Settings>([](const nlohmann::json& j) {
            auto s = std::make_shared<Settings>();
            // A missing key or a value that is not a boolean throws here, which is how
            // wrongfield.json fails. The volume is optional: short.json has none and gets 0.
            s->displayWhenRequest = j.at("displayWhenRequest").get<bool>();
            s->volume = j.value("volume", 0);
            return s;
        });
        std::string pattern = (fs::path(::testing::TempDir()) / "resXXXXXX").string();
        // mkdtemp replaces the X characters inside the string's own buffer, so afterwards pattern
        // holds the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        // The store sits one level below the temporary folder, which leaves room for a file that
        // exists but lies outside the store.
        root_ = base_ / "store";
        Write(root_ / "notes.txt", "plain notes");
        // The length is needed because the data starts with a zero byte, where a plain C string
        // would end.
        Write(root_ / "blob.bytes", std::string("\x00\x01\x02", 3));
        Write(root_ / "bom.txt", "\xEF\xBB\xBFtext after mark");
        Write(root_ / "Art" / "melon.svg", "<svg/>");
        Write(root_ / "Data" / "settings.json",
              R"({"$type": "Test.Settings", "displayWhenRequest": false, "volume": 7})");
        // Uses the type name without its "Test." prefix, which must be accepted as well.
        Write(root_ / "Data" / "short.json", R"({"$type": "Settings", "displayWhenRequest": true})");
        Write(root_ / "Data" / "other.json", R"({"$type": "Test.Other", "displayWhenRequest": true})");
        Write(root_ / "Data" / "untyped.json", R"({"displayWhenRequest": true})");
        // Cut off after the colon, so parsing fails; the next file parses but has a string where a
        // boolean is needed.
        Write(root_ / "Data" / "broken.json", R"({"$type": "Test.Settings", "displayWhenRequest": )");
        Write(root_ / "Data" / "wrongfield.json",
              R"({"$type": "Test.Settings", "displayWhenRequest": "yes"})");
        // Two dots within a name are not a step to the parent folder, so this file must stay
        // loadable.
        Write(root_ / "a..b.txt", "dots in a name");
        Write(base_ / "secret.txt", "outside the store");
        Resources::SetRoot(root_);
    }
    // Registrations and root are static and would leak into the next test. The root is reset
    // before its folder is deleted.
    void TearDown() override {
        Resources::UnregisterAll();
        Resources::SetRoot({});
        fs::remove_all(base_);
    }

    fs::path base_, root_;
    // Built before SetUp runs, so checks for an empty log cover the setup too.
    LogCapture log_;
};

TEST_F(ResourcesTest, TextAssetsByExtensionOrExactName) {
    struct Case {
        const char* path;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"notes", "plain notes", "plain notes"},
        {"blob", std::string("\x00\x01\x02", 3), std::string("\x00\x01\x02", 3)},
        {"bom", "\xEF\xBB\xBFtext after mark", "text after mark"},
        {"Art/melon.svg", "<svg/>", "<svg/>"},
        {"Data/untyped", R"({"displayWhenRequest": true})", R"({"displayWhenRequest": true})"},
        {"a..b", "dots in a name", "dots in a name"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto asset = Resources::Load<TextAsset>(c.path);
        ASSERT_NE(asset, nullptr);
        // bytes() is the file as stored and text() drops a leading UTF-8 byte order mark; of the
        // cases above, only "bom" gives different results.
        EXPECT_EQ(asset->bytes(), c.bytes);
        EXPECT_EQ(asset->text(), c.text);
    }
    EXPECT_EQ(Resources::Load<TextAsset>("notes")->name(), "notes");
    EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(ResourcesTest, DataAssetsAreFoundByTheirType) {
    auto settings = Resources::Load<Settings>("Data/settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->displayWhenRequest);
    EXPECT_EQ(settings->volume, 7);
    EXPECT_NE(Resources::Load<Settings>("Data/short"), nullptr);

    // Not a Settings: another type, no type, not JSON at all.
    EXPECT_EQ(Resources::Load<Settings>("Data/other"), nullptr);
    EXPECT_EQ(Resources::Load<Settings>("Data/untyped"), nullptr);
    EXPECT_EQ(Resources::Load<Settings>("notes"), nullptr);

    // Any type: the typed loader wins over plain text; untyped JSON stays text.
    for (const engine::TypeInfo* any :
         {static_cast<const engine::TypeInfo*>(nullptr), &TypeOf<engine::Object>()}) {
        // Settings does not derive from engine::Object, yet a request for Object returns it:
        // Object counts as "any type" here, just like null.
        EXPECT_EQ(Resources::Load("Data/settings", any).type(), &TypeOf<Settings>());
        EXPECT_EQ(Resources::Load("Data/untyped", any).type(), &TypeOf<TextAsset>());
    }
    EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(ResourcesTest, DamagedDataAssetsAreLoggedAndAbsent) {
    EXPECT_EQ(Resources::Load<Settings>("Data/broken"), nullptr);
    EXPECT_EQ(Resources::Load<Settings>("Data/wrongfield"), nullptr);
    // One error for each file: the first fails in the parser, the second in the loader. Asking for
    // a file of another type, by contrast, logs nothing.
    EXPECT_EQ(log_.Texts(LogLevel::Error).size(), 2u);
}

TEST_F(ResourcesTest, MissingAssetsAreAbsentWithoutNoise) {
    EXPECT_EQ(Resources::Load<TextAsset>("nothing/here"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("Data"), nullptr);  // a folder
    EXPECT_EQ(Resources::Load<TextAsset>(""), nullptr);
    EXPECT_FALSE(Resources::Load("nothing", nullptr));
    EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(ResourcesTest, PathsLeavingTheStoreAreRefused) {
    fs::create_symlink(base_ / "secret.txt", root_ / "link.txt");
    fs::create_directory_symlink(base_, root_ / "up");
    // Kept in a named string because the array below stores only a pointer into it.
    const std::string secret = (base_ / "secret").string();
    // "Data/.." would end at the store itself and is still refused, as is a backslash in place of
    // a slash. The last two look harmless as text and leave the store only through the symbolic
    // links made above.
    const char* refused[] = {
        secret.c_str(), "/etc/hostname",  "../secret", "Data/../../secret", "..",
        "Data/..",      "Data\\settings", "link",      "up/secret",
    };
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        log_.Clear();
        EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr);
        EXPECT_FALSE(Resources::Load(path, nullptr));
        auto errors = log_.Texts(LogLevel::Error);
        // The typed and the untyped load log one error each, so a refusal is reported again on
        // every attempt.
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_NE(errors[0].find("refused path"), std::string::npos) << errors[0];
    }
    EXPECT_TRUE(Resources::LoadAll("../", nullptr).empty());
}

TEST_F(ResourcesTest, MemoryAssetsByPathAndType) {
    auto sprite = std::make_shared<Sprite>();
    sprite->id = 42;
    Resources::Register<Sprite>("Gen/piece0", sprite);
    Resources::Register<Sprite>("notes", sprite);  // shadows the file for its own type only

    EXPECT_EQ(Resources::Load<Sprite>("Gen/piece0"), sprite);
    auto asBase = Resources::Load<SpriteBase>("Gen/piece0");
    ASSERT_NE(asBase, nullptr);
    // The asset is held without its static type, so handing it out as a base must give the same
    // pointer as a normal upcast.
    EXPECT_EQ(asBase.get(), static_cast<SpriteBase*>(sprite.get()));
    EXPECT_EQ(Resources::Load("Gen/piece0", nullptr).As<Sprite>(), sprite);
    EXPECT_EQ(Resources::Load<TextAsset>("Gen/piece0"), nullptr);
    EXPECT_EQ(Resources::Load<Settings>("Gen/piece0"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("notes")->text(), "plain notes");

    auto replacement = std::make_shared<Sprite>();
    // A second registration under the same path and type replaces the first.
    Resources::Register<Sprite>("Gen/piece0", replacement);
    EXPECT_EQ(Resources::Load<Sprite>("Gen/piece0"), replacement);
    Resources::Unregister("Gen/piece0");
    EXPECT_EQ(Resources::Load<Sprite>("Gen/piece0"), nullptr);

    // A new capture counts only what is logged from here on.
    LogCapture capture;
    Resources::Register<Sprite>("../escape", sprite);
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
}

TEST_F(ResourcesTest, FileAssetsAreCachedUntilCleared) {
    auto first = Resources::Load<TextAsset>("notes");
    EXPECT_EQ(Resources::Load<TextAsset>("notes"), first);
    Write(root_ / "notes.txt", "changed");
    // The file on disk has changed, but the cached asset is served until the cache is cleared.
    EXPECT_EQ(Resources::Load<TextAsset>("notes")->text(), "plain notes");
    Resources::ClearCache();
    EXPECT_EQ(Resources::Load<TextAsset>("notes")->text(), "changed");
}

TEST_F(ResourcesTest, LoaderFailuresFallThrough) {
    struct Clip {};
    int calls = 0;
    // Takes .txt files, which also load as text assets, so both outcomes of a failing loader can
    // be seen: throwing for "notes" and returning null for the rest.
    Resources::RegisterLoader<Clip>({".txt"}, [&](const engine::ResourceFile& f) -> std::shared_ptr<Clip> {
        ++calls;
        if (f.path == "notes") throw std::runtime_error("bad clip");
        return nullptr;  // declines
    });
    EXPECT_EQ(Resources::Load<Clip>("notes"), nullptr);
    EXPECT_EQ(log_.Texts(LogLevel::Error).size(), 1u);
    // Declined or failed, the text asset still loads for a request of any type.
    EXPECT_EQ(Resources::Load("bom", nullptr).type(), &TypeOf<TextAsset>());
    EXPECT_EQ(Resources::Load("notes", nullptr).type(), &TypeOf<TextAsset>());
    // "notes" as Clip, "bom" as any type, then "notes" as any type: the third call shows that a
    // failure is not cached and the loader is tried again.
    EXPECT_EQ(calls, 3);
    // The earlier loader refers to the local counter, which ends with this test; this one captures
    // nothing.
    Resources::RegisterLoader<Clip>({}, [](const engine::ResourceFile&) { return std::shared_ptr<Clip>(); });
}

TEST_F(ResourcesTest, LoadAllListsAFolder) {
    Resources::Register<Sprite>("Data/gen", std::make_shared<Sprite>());
    Resources::Register<Sprite>("Elsewhere/gen", std::make_shared<Sprite>());
    std::vector<std::string> names;
    // The trailing slash is accepted, and the names must come back sorted. Damaged JSON files are
    // listed too, since as text they load normally.
    for (auto& t : Resources::LoadAll<TextAsset>("Data/")) names.push_back(t->name());
    EXPECT_EQ(names,
              (std::vector<std::string>{"broken", "other", "settings", "short", "untyped", "wrongfield"}));
    // Only settings.json and short.json produce a Settings; the other files in the folder are left
    // out of the result.
    EXPECT_EQ(Resources::LoadAll<Settings>("Data").size(), 2u);
    EXPECT_EQ(Resources::LoadAll<Sprite>("Data").size(), 1u);
    // An empty path means the whole store, including subfolders, so both registered sprites are
    // found.
    EXPECT_EQ(Resources::LoadAll<Sprite>("").size(), 2u);
}

TEST(ResourcesRoot, ExplicitRootThenEnvironmentThenShippedFolder) {
    std::optional<std::string> saved;
    // Copied into a string because later changes to the environment may invalidate the pointer
    // from getenv. The optional tells an unset variable from an empty one.
    if (const char* v = getenv("MB_RESOURCES")) saved = v;
    unsetenv("MB_RESOURCES");
    Resources::SetRoot({});
    EXPECT_EQ(Resources::Root(), fs::path(MB_RESOURCE_DIR));
    setenv("MB_RESOURCES", "/from/env", 1);
    EXPECT_EQ(Resources::Root(), fs::path("/from/env"));
    // The variable is still set at this point, so this shows that the explicit root wins over it.
    Resources::SetRoot("/given");
    EXPECT_EQ(Resources::Root(), fs::path("/given"));
    Resources::SetRoot({});
    if (saved)
        setenv("MB_RESOURCES", saved->c_str(), 1);
    else
        unsetenv("MB_RESOURCES");
}

TEST(ResourceFileRead, GivesTheWholeFileByteForByte) {
    std::string pattern = (fs::path(::testing::TempDir()) / "rfXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    // Past any stream buffer, with every byte value (NUL, CR LF, bytes past ASCII) in it.
    std::string big(300000, '\0');
    // The step of 7 is odd, so it runs through all byte values, and i / 251 shifts the pattern by
    // one every 251 bytes so that it does not repeat every 256. At i = 251 this gives 1757 + 1 =
    // 1758, or 222 after the mask. A lost or swapped block would therefore show.
    for (size_t i = 0; i < big.size(); ++i) big[i] = char((i * 7 + i / 251) & 0xFF);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""}, {"short", "{\"a\": 1}\r\n"}, {"big", big}};
    for (const auto& [name, content] : cases) {
        const fs::path file = dir / (name + ".txt");
        std::ofstream(file, std::ios::binary) << content;
        const auto read = engine::ResourceFile{name, file}.Read();
        // An empty file still gives a value, an empty string; only a failed read gives none.
        ASSERT_TRUE(read.has_value()) << name;
        EXPECT_EQ(*read, content) << name;
    }
    LogCapture log;
    // The inner parentheses keep the comma between the braces from splitting the macro's argument.
    EXPECT_FALSE((engine::ResourceFile{"gone", dir / "gone.txt"}.Read()).has_value());
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    fs::remove_all(dir);
}

}  // namespace
