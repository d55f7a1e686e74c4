// The shipped string tables: every entry of the game's table has a text of its own in each
// of the five languages.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using Entries = std::map<std::string, std::string>;

// Reads the entries of one language. A file that cannot be opened is recorded as a failure and
// yields an empty map, so the caller goes on. Malformed JSON, a missing member or a text that is
// not a string throws, which GoogleTest reports as a failure of the test.
Entries ReadTable(const std::string& code) {
    const std::string path =
        std::string(MB_RESOURCE_DIR) + "/localization/Tables/MainLocaleTable_" + code + ".json";
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    Entries out;
    if (!in) return out;
    auto j = nlohmann::json::parse(in);
    // Catches a file copied from another language whose locale was not changed.
    EXPECT_EQ(j.at("locale"), code);
    for (const auto& [key, text] : j.at("entries").items()) out[key] = text.get<std::string>();
    return out;
}

// Whether a text has words to translate (not only placeholders and punctuation, such as a
// line's "{0}: {1}", which a language may share with English).
bool HasWords(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            i = text.find('}', i);
            if (i == std::string::npos) return false;
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(text[i]))) return true;
    }
    return false;
}

TEST(StringTablesTest, EveryEntryHasItsOwnTextInTheFourOtherLanguages) {
    const Entries english = ReadTable("en");
    ASSERT_GT(english.size(), 30u);
    for (const char* code : {"zh-Hans", "zh-Hant", "ja", "ko"}) {
        const Entries table = ReadTable(code);
        for (const auto& [key, text] : english) {
            auto it = table.find(key);
            ASSERT_NE(it, table.end()) << key << " is missing in " << code;
            EXPECT_FALSE(it->second.empty()) << key << " in " << code;
            if (HasWords(text)) {
                EXPECT_NE(it->second, text) << key << " in " << code << " is the English text";
            }
        }
        for (const auto& [key, text] : table)
            EXPECT_TRUE(english.count(key)) << key << " of " << code << " is not in the English table";
    }
    for (const auto& [key, text] : english) EXPECT_FALSE(text.empty()) << key;
}

// The texts of a replay's playback (the bar, the notice of another build) and the page's
// download link: each has its text in every language.
TEST(StringTablesTest, ThePlaybackTextsAndThePagesLinkAreInEveryTable) {
    const char* const keys[] = {"replay.playing",   "replay.paused",    "replay.ended",
                                "replay.pauseHint", "replay.resumeHint", "replay.closeHint",
                                "replay.speed",     "replay.speedHint",  "replay.otherBuild",
                                "page.downloadBest", "title.watchBest"};
    for (const char* code : {"zh-Hans", "zh-Hant", "en", "ja", "ko"}) {
        const Entries table = ReadTable(code);
        for (const char* key : keys) {
            auto it = table.find(key);
            ASSERT_NE(it, table.end()) << key << " is missing in " << code;
            EXPECT_FALSE(it->second.empty()) << key << " in " << code;
        }
        // The speed and the other build's version go into their texts.
        EXPECT_NE(table.at("replay.speed").find("{0}"), std::string::npos) << code;
        EXPECT_NE(table.at("replay.otherBuild").find("{0}"), std::string::npos) << code;
    }
}

TEST(StringTablesTest, PlaceholdersAreTheSameInEveryLanguage) {
    const Entries english = ReadTable("en");
    auto placeholders = [](const std::string& text) {
        std::string out;
        // Joins the parts in braces in order of appearance: "{0} of {1}" gives "{0}{1}". In "Lv
        // {0}" the braces are at 3 and 5, so 5 - 3 + 1 = 3 characters are taken. A translation
        // that swaps two placeholders therefore counts as different.
        for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1))
            out += text.substr(at, text.find('}', at) - at + 1);
        return out;
    };
    for (const char* code : {"zh-Hans", "zh-Hant", "ja", "ko"}) {
        const Entries table = ReadTable(code);
        for (const auto& [key, text] : english)
            if (table.count(key)) {
                // Keys absent from the translation are skipped, as the test above already reports
                // them.
                EXPECT_EQ(placeholders(table.at(key)), placeholders(text)) << key << " in " << code;
            }
    }
}

}  // namespace
