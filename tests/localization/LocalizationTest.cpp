/*
 * Checks the path from the asset package through locales and string tables to the texts a caller
 * reads, first with the shipped data and then with a small project built in memory. The fixtures
 * install both services anew, create an engine runtime and start a scene without content.
 * Initialization then either advances frame by frame through FramesUntilReady or is completed on
 * the spot by the first read of a text. The in-memory tests add their settings, locales and tables
 * after the runtime has started but before the first step or read, which is when the database is
 * needed.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/ZeltAssets.h"
#include "assets/database/ZeltDatabase.h"
#include "assets/database/ZeltTypes.h"
#include "assets/operations/Awaiter.h"
#include "assets/operations/TaskScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Resources.h"
#include "localization/Localization.h"

namespace {

using localization::Locale;
using localization::Localization;
using localization::StringTable;

constexpr const char* kTable = "MainLocaleTable";

// Every test starts from a fresh package and a fresh localization (its engine services are
// fresh), with an engine runtime.
class LocalizationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Localization::Install();
        assets::ZeltAssets::Install();
    }
    void TearDown() override { runtime.reset(); }
    // Kept apart from SetUp so that a derived fixture can register its own types and database
    // before the runtime exists. The scene's build function is empty, as these tests need a
    // running engine but no objects.
    void MakeRuntime() {
        runtime = std::make_unique<engine::Runtime>();
        runtime->scenes().AddBuildScene("Assets/Scenes/Main.scene", [](engine::Scene&) {});
    }
    // Steps the runtime until initialization is done and returns the number of steps: 0 if it was
    // done already, 3 if it took three. The limit keeps a stalled start from hanging the test.
    // Reaching it is not reported as a failure, so callers check the outcome themselves.
    int FramesUntilReady(int limit = 60) {
        auto init = Localization::InitializationOperation();
        int n = 0;
        while (!init.IsDone() && n < limit) {
            runtime->Step();
            ++n;
        }
        return n;
    }
    // Keeps the order of the locales, so comparing the result checks their order as well as their
    // presence.
    static std::vector<std::string> Codes(const std::vector<Localization::LocalePtr>& locales) {
        std::vector<std::string> out;
        for (auto& l : locales) out.push_back(l->Code());
        return out;
    }

    std::unique_ptr<engine::Runtime> runtime;
};

// The shipped database and resources, as the game starts them.
class ShippedLocalizationTest : public LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        MakeRuntime();
        runtime->Start("Main");
    }
};

// The expected locales in the order in which they must be listed. Each code also needs a row in
// the two maps below, since the test looks them up with at(), which throws for a missing one.
const std::vector<std::string> kCodes = {"zh-Hans", "zh-Hant", "en", "ja", "ko"};
// The position in a row is the number at the end of the table key: index 3 under "en" is the text
// of "감정3", "Relaxed". Each row needs ten texts, because the test indexes 0 to 9 without a bounds
// check.
const std::map<std::string, std::vector<std::string>> kLevelNames = {
    {"zh-Hans", {"不安", "愤怒", "忍耐", "悠闲", "委屈", "羡慕", "悲伤", "超然", "喜悦", "爱"}},
    {"zh-Hant", {"不安", "憤怒", "忍耐", "悠閒", "委屈", "羨慕", "悲傷", "超然", "喜悅", "愛"}},
    {"en",
     {"Anxiety", "Anger", "Patience", "Relaxed", "Unfairness", "Envy", "Sadness", "Serenity", "Joy", "Love"}},
    {"ja", {"不安", "怒り", "忍耐", "のんびり", "悔しい", "羨ましい", "悲しみ", "超然", "喜び", "愛"}},
    {"ko", {"불안", "분노", "인내", "느긋", "억울", "부러움", "슬픔", "초연", "기쁨", "사랑"}},
};
const std::map<std::string, std::string> kCounterLabel = {
    {"zh-Hans", "已恢复的情感"}, {"zh-Hant", "已恢復的情感"}, {"en", "Emotions restored"},
    {"ja", "回復した感情"},      {"ko", "복구한 감정"},
};

TEST_F(ShippedLocalizationTest, TheGamesTextsReadInEveryLocaleAndFollowTheSelection) {
    // Created before the first step, so the empty-log checks at the end cover initialization as
    // well as the reads.
    engine::LogCapture log;
    FramesUntilReady();
    ASSERT_TRUE(Localization::InitializationOperation().IsDone());
    EXPECT_EQ(Localization::InitializationOperation().Status(), assets::ZeltAsyncOperationStatus::Succeeded);
    const auto& locales = Localization::AvailableLocales();
    ASSERT_EQ(Codes(locales), kCodes);
    ASSERT_NE(Localization::SelectedLocale(), nullptr);
    EXPECT_EQ(Localization::SelectedLocale(), locales[0]);  // the project starts in Simplified Chinese

    for (const auto& locale : locales) {
        // No frame is run between the selection and the reads below, so a change of locale has to
        // take effect at once.
        Localization::SetSelectedLocale(locale);
        const std::string& code = locale->Code();
        for (int level = 0; level < 10; ++level)
            EXPECT_EQ(Localization::GetLocalizedString(kTable, "감정" + std::to_string(level)),
                      kLevelNames.at(code)[level])
                << code << " level " << level;
        EXPECT_EQ(Localization::GetLocalizedString(kTable, "복구한 감정"), kCounterLabel.at(code)) << code;
    }
    // Nothing was missing, mistyped or refused on the way.
    EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
    EXPECT_TRUE(log.Texts(engine::LogLevel::Exception).empty());
}

TEST_F(ShippedLocalizationTest, TablesAreTheFacadesAssets) {
    FramesUntilReady();
    auto english = Localization::GetLocale("en");
    ASSERT_NE(english, nullptr);
    // WaitForCompletion finishes the load without stepping the runtime. The comparison is between
    // shared pointers, so the package and GetTable must hand out the same object, not two tables
    // with equal texts.
    auto viaFacade =
        assets::ZeltAssets::LoadAssetAsync<std::shared_ptr<StringTable>>(StringTable::Address(kTable, "en"));
    // The table name on its own serves as a key shared by the tables of all locales, which gives
    // five results. The full address above names the table of a single locale.
    auto viaLabel = assets::ZeltAssets::LoadAssetsAsync<std::shared_ptr<StringTable>>(kTable, {});
    EXPECT_EQ(viaFacade.WaitForCompletion(), Localization::GetTable(kTable, english));
    ASSERT_NE(viaLabel.WaitForCompletion(), nullptr);
    EXPECT_EQ(viaLabel.Result()->size(), 5u);
}

TEST_F(ShippedLocalizationTest, SwitchingTheLocaleRaisesTheChangeOnce) {
    FramesUntilReady();
    std::vector<std::string> seen;
    Localization::SelectedLocaleChanged() +=
        [&seen](const Localization::LocalePtr& l) { seen.push_back(l->Code()); };
    Localization::SetSelectedLocale(Localization::GetLocale("ja"));
    Localization::SetSelectedLocale(Localization::GetLocale("ja"));
    // A separate object with the code of the current locale. It raises no change, so locales are
    // compared by what they hold and not by pointer.
    Localization::SetSelectedLocale(std::make_shared<Locale>("ja", "", 3));  // the same language
    Localization::SetSelectedLocale(Localization::GetLocale("ko"));
    // Four selections raise two changes: the first "ja" and then "ko". The two repeats in between
    // stay silent.
    EXPECT_EQ(seen, (std::vector<std::string>{"ja", "ko"}));
    EXPECT_EQ(Localization::GetLocalizedString(kTable, "감정9"), "사랑");
}

TEST_F(ShippedLocalizationTest, AReadBeforeAnyFrameFinishesEverythingFirst) {
    // Nothing has been stepped yet: the read finishes the package and the localization now.
    EXPECT_EQ(Localization::GetLocalizedString(kTable, "감정2"), "忍耐");
    EXPECT_TRUE(assets::ZeltAssets::Instance().InitializationOperation().IsDone());
    EXPECT_TRUE(Localization::InitializationOperation().IsDone());
    Localization::SetSelectedLocale(Localization::GetLocale("en"));
    EXPECT_EQ(Localization::GetLocalizedString(kTable, "감정2"), "Patience");
    // An explicit locale is read as asked.
    EXPECT_EQ(Localization::GetLocalizedString(kTable, "감정2", Localization::GetLocale("ko")), "인내");
}

TEST_F(ShippedLocalizationTest, InitializationRequestedWhileThePackageStartsWaitsForIt) {
    // Confirms that the package is still starting. If it were ready, the test would pass without
    // showing any waiting.
    EXPECT_TRUE(assets::ZeltAssets::Instance().ShouldChainRequest());
    auto init = Localization::InitializationOperation();
    runtime->Step();
    // One step is not enough, which shows that the operation really spans frames. The same handle,
    // taken before the package was ready, must report completion later.
    EXPECT_FALSE(init.IsDone());
    FramesUntilReady();
    ASSERT_TRUE(init.IsDone());
    EXPECT_EQ(Codes(Localization::AvailableLocales()), kCodes);
}

// A project of its own, served from memory: its settings, two locales and their tables.
class ProjectLocalizationTest : public LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        Localization::Install();
        auto types = std::make_shared<assets::ZeltTypes>();
        // The types that the entries of this project may name. Add encodes each asset's type
        // through ZeltTypes, so a new asset type has to be listed here too.
        types->asms = {{"Localization",
                        {"localization.Locale", "localization.StringTable",
                         "localization.LocalizationProjectSettings"}}};
        // The mapper is built from asms, so this call must follow the assignment above and come
        // before the instance is put to use.
        types->RebuildMapper();
        assets::ZeltTypes::SetInstance(types);
        database = std::make_shared<assets::ZeltDatabase>();
        // Registered before the runtime starts, under the path where the package looks for its
        // database. The fixture keeps the same pointer, so entries added later reach the object
        // the package will read.
        engine::Resources::Register(std::string(assets::ZeltDatabase::ResourcePath), database);
        MakeRuntime();
        runtime->Start("Main");
    }
    // Makes an asset available in two places: the object itself under its path in Resources, and a
    // database entry that leads from the keys to that path. A "de" locale gets the path
    // "Locales/de", the guid "guid-Locales/de" and the key "Locale". Paths must differ, as the
    // guid is derived from them.
    template <class T>
    void Add(const std::string& path, std::shared_ptr<T> asset, std::vector<std::string> keys) {
        engine::Resources::Register(path, asset);
        assets::ZeltEntry e;
        e.guid = "guid-" + path;
        for (auto& k : keys) e.keys.push_back(assets::ZeltKey::From(assets::KeyObject(k)));
        e.providerTypeName = "assets.ObjectProvider";
        e.assets.push_back({assets::ZeltTypes::Encode(engine::TypeOf<T>()), path});
        database->entries.push_back(std::move(e));
    }
    // The locales share the key "Locale", so a single key leads to all of them. Their place in the
    // list comes from order, not from when they were added.
    void AddLocale(const std::string& code, int order) {
        Add("Locales/" + code, std::make_shared<Locale>(code, code, order), {"Locale"});
    }
    // The key is the address made from table and code, so each locale's table can be loaded by
    // itself. The path follows the pattern "Tables/Main_en".
    void AddTable(const std::string& table, const std::string& code,
                  std::map<std::string, std::string, std::less<>> entries) {
        Add("Tables/" + table + "_" + code, std::make_shared<StringTable>(table, code, std::move(entries)),
            {StringTable::Address(table, code)});
    }
    void AddSettings(const std::string& fallback) {
        auto settings = std::make_shared<localization::LocalizationProjectSettings>();
        settings->fallbackLocale = fallback;
        // Just "Main" is loaded in advance. A table with another name, such as "Extra", is left
        // for its first read.
        settings->preloadTables = {"Main"};
        Add("Settings", settings, {localization::LocalizationProjectSettings::Key});
    }

    std::shared_ptr<assets::ZeltDatabase> database;
};

TEST_F(ProjectLocalizationTest, MissingTextsFallBackToTheProjectLocale) {
    AddSettings("en");
    AddLocale("de", 1);  // listed before English in the database, after it in the project
    AddLocale("en", 0);
    AddTable("Main", "en", {{"hello", "Hello"}, {"bye", "Bye"}});
    AddTable("Main", "de", {{"hello", "Hallo"}});
    AddTable("Extra", "de", {{"late", "Spät"}});
    FramesUntilReady();
    // "de" was added first with order 1 and "en" second with order 0, so the list has been sorted
    // by order.
    ASSERT_EQ(Codes(Localization::AvailableLocales()), (std::vector<std::string>{"en", "de"}));
    auto de = Localization::GetLocale("de");
    EXPECT_EQ(Localization::ProjectFallbackLocale(), Localization::GetLocale("en"));

    // Starts after initialization, so the warnings compared below come from the reads alone.
    engine::LogCapture log;
    EXPECT_EQ(Localization::GetLocalizedString("Main", "hello", de), "Hallo");
    EXPECT_EQ(Localization::GetLocalizedString("Main", "bye", de), "Bye");
    // The same entry as in the line before, but without the fallback: the result is an empty
    // string, not the English text and not an exception.
    EXPECT_EQ(
        Localization::GetLocalizedString("Main", "bye", de, localization::FallbackBehavior::DoNotFallback),
        "");
    EXPECT_EQ(Localization::GetLocalizedString("Main", "nowhere", de), "");
    EXPECT_EQ(Localization::GetLocalizedString("Main", "nowhere", de), "");
    // Four reads found no German text, two for "bye" and two for "nowhere", yet there are two
    // lines. A missing entry is warned about once and not on each read, which keeps a text shown
    // in each frame from flooding the log.
    EXPECT_EQ(
        log.Texts(engine::LogLevel::Warning),
        (std::vector<std::string>{"Localization: entry \"bye\" of table \"Main\" has no text in de.",
                                  "Localization: entry \"nowhere\" of table \"Main\" has no text in de."}));
    // A table that was not preloaded is loaded when first read.
    EXPECT_EQ(Localization::GetLocalizedString("Extra", "late", de), "Spät");
}

TEST_F(ProjectLocalizationTest, WithoutSettingsTheDefaultsServe) {
    AddLocale("en", 0);
    // Must exist before the first step, because the warning about the settings is logged during
    // initialization.
    engine::LogCapture log;
    FramesUntilReady();
    ASSERT_TRUE(Localization::InitializationOperation().IsDone());
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              std::vector<std::string>{
                  "Localization: the project settings were not found; the defaults are used."});
    EXPECT_EQ(Codes(Localization::AvailableLocales()), std::vector<std::string>{"en"});
    EXPECT_EQ(Localization::SelectedLocale(), Localization::GetLocale("en"));
    // Without settings no fallback locale is named, yet a locale is still selected: the one that
    // exists.
    EXPECT_EQ(Localization::ProjectFallbackLocale(), nullptr);
}

TEST_F(ProjectLocalizationTest, AfterAShutdownTheTablesAreReadAgain) {
    AddSettings("");
    AddLocale("en", 0);
    AddTable("Main", "en", {{"hello", "Hello"}});
    // No frame has run, so this read completes initialization and leaves the table loaded. That
    // gives the shutdown something to release.
    EXPECT_EQ(Localization::GetLocalizedString("Main", "hello"), "Hello");
    Localization::Shutdown();
    EXPECT_EQ(Localization::SelectedLocale(), nullptr);
    // The kept loads were given back, so nothing stale is handed out from the manager's cache.
    engine::Resources::Register(
        "Tables/Main_en",
        std::make_shared<StringTable>("Main", "en",
                                      std::map<std::string, std::string, std::less<>>{{"hello", "Hi"}}));
    // This read starts localization again by itself, without another Install. "Hi" can appear only
    // if the table was fetched again from its path; a table kept from before would still say
    // "Hello".
    EXPECT_EQ(Localization::GetLocalizedString("Main", "hello"), "Hi");
}

}  // namespace
