/*
 * Compiles small hand-made JSON manifests and checks the encoded keys, the type ids and the exact
 * refusal texts. The helpers build a manifest that is valid as it stands, and the refusal tests
 * change a field or two, so a refusal can come only from that change. Problems are gathered and
 * thrown together in one ManifestError, with texts that name the file, the entry and the field.
 * Most tests use a fixed pair of providers; the one for the shipped manifest uses the program's
 * own list and writes real files to a temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "assets/database/KeyObject.h"
#include "assets/database/ZeltTypes.h"
#include "tools/zeltdb/ManifestCompiler.h"

namespace {

using nlohmann::json;
using zeltdb::ManifestCompiler;
using zeltdb::ManifestError;

// Each call makes a new compiler, so nothing carries over from one manifest to the next.
ManifestCompiler Compiler() { return ManifestCompiler({"assets.ObjectProvider", "assets.ResourcesProvider"}); }

json Manifest(json entries) {
    // "localization.Locale" is declared in two modules on purpose, so its name alone is ambiguous;
    // "localization.StringTable" is declared once and needs no module.
    return {{"types", {{{"module", "Localization"}, {"types", {"localization.StringTable", "localization.Locale"}}},
                       {{"module", "Other"}, {"types", {"localization.Locale"}}}}},
            {"entries", std::move(entries)}};
}

json Entry(std::string guid) {
    return {{"guid", std::move(guid)},
            {"provider", "assets.ResourcesProvider"},
            {"keys", {"MainLocaleTable"}},
            {"assets", {{{"type", "localization.StringTable"}, {"path", "Localization/Main"}}}}};
}

// The problems a manifest is refused with (empty when it is accepted).
std::vector<std::string> Refusal(const json& manifest) {
    try {
        Compiler().Compile(manifest, "manifest.json");
    } catch (const ManifestError& e) {
        // Only ManifestError is caught; another exception would escape and fail the test.
        return e.Problems();
    }
    // A manifest that is wrongly accepted gives an empty list, which can't match an expected
    // problem.
    return {};
}

TEST(DatabaseBuilderTest, EncodesEveryKeyKindAndTheAssetTypeIds) {
    json e = Entry("g1");
    // Covers both spellings of a text key, a two-byte UTF-8 character and the largest uint32 and
    // uint16 values. The explicit array matters because the JSON library reads a braced list of
    // pairs that start with a string as an object.
    e["keys"] = json::array({"a\xC3\xA9", json{{"text", "b"}}, json{{"int32", -5}}, json{{"uint32", 4294967295u}},
                             json{{"uint16", 65535}}, json{{"hash128", "000102030405060708090a0b0c0d0e0f"}},
                             json{{"json", {{"module", "M"}, {"type", "T"}, {"value", {{"x", 1}}}}}}});
    // The module has to be given here, because the type name occurs in both.
    e["assets"].push_back({{"type", "localization.Locale"}, {"module", "Other"}, {"path", "Locales/en"}});
    auto out = Compiler().Compile(Manifest({e}), "manifest.json");

    ASSERT_EQ(out.database.entries.size(), 1u);
    const auto& entry = out.database.entries[0];
    EXPECT_EQ(entry.guid, "g1");
    EXPECT_EQ(entry.providerTypeName, "assets.ResourcesProvider");
    ASSERT_EQ(entry.keys.size(), 7u);
    // To() decodes the stored string again, so these checks cover encoding and decoding together.
    EXPECT_EQ(entry.keys[0].To(), assets::KeyObject("a\xC3\xA9"));
    EXPECT_EQ(entry.keys[1].To(), assets::KeyObject("b"));
    // The casts choose the kind of key, since the integer's type is part of what is stored.
    EXPECT_EQ(entry.keys[2].To(), assets::KeyObject(int32_t(-5)));
    EXPECT_EQ(entry.keys[3].To(), assets::KeyObject(uint32_t(4294967295u)));
    EXPECT_EQ(entry.keys[4].To(), assets::KeyObject(uint16_t(65535)));
    // The digits are read from left to right: the first sixteen fill the first word and the rest
    // the second.
    EXPECT_EQ(entry.keys[5].To(), assets::KeyObject(assets::Hash128(0x0001020304050607ull, 0x08090a0b0c0d0e0full)));
    // "BwFN": the record code (7), the module name length (1) and "M".
    EXPECT_EQ(entry.keys[6].keyString.substr(0, 4), "BwFN");
    ASSERT_EQ(entry.assets.size(), 2u);
    EXPECT_EQ(entry.assets[0].assetTypeInt, assets::ZeltTypes::Encode("Localization", "localization.StringTable"));
    EXPECT_EQ(entry.assets[0].resourcesPath, "Localization/Main");
    // The id depends on the module as well as the type name, so "Other" must reach the encoder.
    EXPECT_EQ(entry.assets[1].assetTypeInt, assets::ZeltTypes::Encode("Other", "localization.Locale"));

    ASSERT_EQ(out.types.asms.size(), 2u);
    EXPECT_EQ(out.types.asms[0].asmName, "Localization");
    EXPECT_EQ(out.types.asms[0].typeNames, (std::vector<std::string>{"localization.StringTable", "localization.Locale"}));
}

TEST(DatabaseBuilderTest, RefusesWithFileEntryAndField) {
    json unknownType = Entry("g1");
    unknownType["assets"][0]["type"] = "localization.Nope";
    json ambiguous = Entry("g1");
    ambiguous["assets"][0]["type"] = "localization.Locale";
    json unknownProvider = Entry("g1");
    unknownProvider["provider"] = "assets.NoSuchProvider";
    // One byte over the limit of 255, the largest length that the single length byte in an encoded
    // key can hold.
    json longModule = Entry("g1");
    longModule["keys"] = json::array({json{{"json", {{"module", std::string(256, 'm')}, {"type", "T"}, {"value", 1}}}}});
    json longType = Entry("g1");
    longType["keys"] = json::array({json{{"type", {{"module", "M"}, {"type", std::string(300, 't')}}}}});
    json badInt = Entry("g1");
    // One past the largest uint16, so it must be refused and not wrapped round to 0.
    badInt["keys"] = json::array({json{{"uint16", 65536}}});
    json badHash = Entry("g1");
    badHash["keys"] = json::array({json{{"hash128", "xyz"}}});
    // Without a GUID the message can name the entry only by its index.
    json noGuid = Entry("");

    // Each case expects the full text, and exactly one problem, so a follow-on error from the same
    // mistake would fail it too. For the duplicate GUID, the later entry is reported and points
    // back to the first.
    const struct {
        const char* what;
        json manifest;
        std::string problem;
    } cases[] = {
        {"unknown type", Manifest({unknownType}),
         "manifest.json: entry 0 (guid g1): assets[0].type: unknown type \"localization.Nope\""},
        {"ambiguous type", Manifest({ambiguous}),
         "manifest.json: entry 0 (guid g1): assets[0].type: type \"localization.Locale\" is declared in several "
         "modules; give its module"},
        {"unknown provider", Manifest({unknownProvider}),
         "manifest.json: entry 0 (guid g1): provider: unknown provider \"assets.NoSuchProvider\" (known: "
         "assets.ObjectProvider, assets.ResourcesProvider)"},
        {"duplicate GUID", Manifest({Entry("g1"), Entry("g2"), Entry("g1")}),
         "manifest.json: entry 2 (guid g1): guid: duplicate GUID, also used by entry 0"},
        {"long module", Manifest({longModule}),
         "manifest.json: entry 0 (guid g1): keys[0].json.module: is 256 bytes long; names may be at most 255 bytes"},
        {"long type", Manifest({longType}),
         "manifest.json: entry 0 (guid g1): keys[0].type.type: is 300 bytes long; names may be at most 255 bytes"},
        {"integer out of range", Manifest({badInt}),
         "manifest.json: entry 0 (guid g1): keys[0].uint16: must be an integer from 0 to 65535"},
        {"bad hash", Manifest({badHash}), "manifest.json: entry 0 (guid g1): keys[0].hash128: must be 32 hexadecimal digits"},
        {"no GUID", Manifest({noGuid}), "manifest.json: entry 0: guid: must be a non-empty text"},
        {"long declared type", json{{"types", {{{"module", "M"}, {"types", {std::string(256, 'x')}}}}}},
         "manifest.json: types[0]: types[0]: is 256 bytes long; names may be at most 255 bytes"},
    };
    for (const auto& c : cases) EXPECT_EQ(Refusal(c.manifest), std::vector<std::string>{c.problem}) << c.what;
}

TEST(DatabaseBuilderTest, ReportsEveryProblemAtOnce) {
    json a = Entry("g1");
    a["provider"] = "nope";
    json b = Entry("g1");
    b["assets"][0]["type"] = "nope";
    // Three problems: the unknown provider in the first entry, and the repeated GUID and unknown
    // type in the second. Checking goes on after a problem, both within an entry and across
    // entries.
    EXPECT_EQ(Refusal(Manifest({a, b})).size(), 3u);
}

TEST(DatabaseBuilderTest, ShippedManifestBuildsAndWritesLoadableFiles) {
    // Uses the program's own providers, because the shipped manifest may name some that Compiler()
    // doesn't know.
    ManifestCompiler compiler(ManifestCompiler::KnownProviders());
    auto out = compiler.CompileFile(std::filesystem::path(MB_RESOURCE_DIR) / "zelt" / "manifest.json");
    EXPECT_FALSE(out.database.entries.empty());

    auto dir = std::filesystem::temp_directory_path() / "zeltdb_builder_test";
    // A stopped run can leave its files behind, and unchanged files are not written again, so the
    // directory is cleared first to make sure the first write is a real one.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(zeltdb::WriteOutputs(out, dir));
    auto written = std::filesystem::last_write_time(dir / "ZeltDatabase.json");
    // Writes the same output again; the file's time must not move, so anything that watches it
    // sees no change.
    ASSERT_TRUE(zeltdb::WriteOutputs(out, dir));
    EXPECT_EQ(std::filesystem::last_write_time(dir / "ZeltDatabase.json"), written);  // unchanged: not rewritten

    std::ifstream in(dir / "ZeltDatabase.json");
    // Read back through the database's own loader, which shows that the written form can be loaded
    // and not just that a file exists.
    auto back = assets::ZeltDatabase::FromJson(json::parse(in));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->entries.size(), out.database.entries.size());
    EXPECT_EQ(back->entries[0].keys, out.database.entries[0].keys);
    std::filesystem::remove_all(dir);
}

TEST(DatabaseBuilderTest, KnowsTheProvidersOfThisProgram) {
    // Compared as an ordered list, so a provider that is added, removed or moved fails here.
    EXPECT_EQ(ManifestCompiler::KnownProviders(),
              (std::vector<std::string>{"assets.ObjectProvider", "assets.ResourcesProvider", "assets.SceneProvider"}));
}

TEST(DatabaseBuilderTest, UnreadableManifestIsRefused) {
    // A file that can't be opened is reported with the same exception as bad content, so callers
    // need to handle just one.
    EXPECT_THROW(Compiler().CompileFile("/nonexistent/manifest.json"), ManifestError);
    // The problem names only the file, since there is no entry or field to point to.
    EXPECT_EQ(Refusal(json::array()), std::vector<std::string>{"manifest.json: the manifest must be a JSON object"});
}

}  // namespace
