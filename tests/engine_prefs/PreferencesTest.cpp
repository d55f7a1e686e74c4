#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Preferences;

namespace {

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<fs::path> CorruptCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) found.push_back(e.path());
    return found;
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "prefsXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Preferences::SetDataDirectory(dir_);
    }
    void TearDown() override {
        Preferences::SetDataDirectory({});
        fs::remove_all(dir_);
    }
    fs::path file() const { return dir_ / "prefs.json"; }

    fs::path dir_;
    LogCapture log_;
};

TEST_F(PreferencesTest, ValuesSurviveARestart) {
    EXPECT_FALSE(Preferences::HasKey("Gold"));
    EXPECT_EQ(Preferences::GetInt("Gold", -3), -3);
    Preferences::SetInt("Gold", 724);
    Preferences::SetInt("locale", 0);
    Preferences::SetInt("min", INT_MIN);
    Preferences::SetInt("Gold", 725);  // overwrite

    Preferences::Reload();
    EXPECT_TRUE(Preferences::HasKey("locale"));
    EXPECT_EQ(Preferences::GetInt("Gold"), 725);
    EXPECT_EQ(Preferences::GetInt("locale", 9), 0);
    EXPECT_EQ(Preferences::GetInt("min"), INT_MIN);
    EXPECT_EQ(Preferences::Keys(), (std::vector<std::string>{"Gold", "locale", "min"}));
    EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(PreferencesTest, DeletionsAreStored) {
    Preferences::SetInt("Gold", 724);
    Preferences::SetInt("skip", 1);
    Preferences::DeleteKey("Gold");
    Preferences::DeleteKey("absent");
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("Gold"));
    EXPECT_EQ(Preferences::GetInt("skip"), 1);

    Preferences::DeleteAll();
    Preferences::Reload();
    EXPECT_TRUE(Preferences::Keys().empty());
    EXPECT_TRUE(fs::exists(file()));
}

// A crash after the temporary file was (partly) written and before the rename leaves that
// file behind; the stored values must be the old ones and the next write must succeed.
TEST_F(PreferencesTest, CrashBeforeRenameKeepsOldValues) {
    const char* leftovers[] = {"", "{\"Gold\": 1", "{\"Gold\": 1, \"skip\": 0}\n", "\x01\x02garbage"};
    for (const char* leftover : leftovers) {
        SCOPED_TRACE(leftover);
        Preferences::DeleteAll();
        Preferences::SetInt("Gold", 724);
        WriteText(dir_ / "prefs.json.tmp", leftover);

        Preferences::Reload();
        EXPECT_EQ(Preferences::Keys(), std::vector<std::string>{"Gold"});
        EXPECT_EQ(Preferences::GetInt("Gold"), 724);

        Preferences::SetInt("skip", 1);
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("Gold"), 724);
        EXPECT_EQ(Preferences::GetInt("skip"), 1);
        EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp"));
    }
    EXPECT_TRUE(CorruptCopies(dir_).empty());
    EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(PreferencesTest, DamagedFileIsMovedAsideIntact) {
    const char* contents[] = {
        "",                         // empty
        "{\"Gold\": 724",           // truncated
        "[724]",                    // not an object
        "{\"Gold\": \"724\"}",      // text value
        "{\"Gold\": 7.5}",          // fraction
        "{\"Gold\": 4294967296}",   // beyond 32 bits
        "{\"Gold\": -2147483649}",  // below 32 bits
        "\xff\xfe\x01garbage",      // binary
    };
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        for (auto& old : CorruptCopies(dir_)) fs::remove(old);
        log_.Clear();
        WriteText(file(), content);

        Preferences::Reload();
        EXPECT_FALSE(Preferences::HasKey("Gold"));
        EXPECT_TRUE(Preferences::Keys().empty());
        ASSERT_EQ(log_.Texts(LogLevel::Warning).size(), 1u);
        auto copies = CorruptCopies(dir_);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadText(copies[0]), content);
        EXPECT_FALSE(fs::exists(file()));

        // Play goes on and stores new values; the damaged copy stays.
        Preferences::SetInt("skip", 1);
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("skip"), 1);
        EXPECT_EQ(CorruptCopies(dir_).size(), 1u);
        fs::remove(file());
    }
}

TEST_F(PreferencesTest, UnreadableFileIsMovedAside) {
    fs::create_directory(file());  // a directory where the file should be
    Preferences::Reload();
    EXPECT_TRUE(Preferences::Keys().empty());
    auto warnings = log_.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("prefs.json.corrupt-"), std::string::npos) << warnings[0];
    Preferences::SetInt("Gold", 724);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("Gold"), 724);
    EXPECT_EQ(CorruptCopies(dir_).size(), 1u);
}

TEST_F(PreferencesTest, SecondDamagedFileDoesNotReplaceTheFirst) {
    WriteText(file(), "first");
    Preferences::Reload();
    Preferences::Keys();
    WriteText(file(), "second");
    Preferences::Reload();
    Preferences::Keys();
    std::vector<std::string> kept;
    for (auto& p : CorruptCopies(dir_)) kept.push_back(ReadText(p));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"}));
}

TEST_F(PreferencesTest, MissingDirectoryIsCreatedOnFirstWrite) {
    Preferences::SetDataDirectory(dir_ / "fresh" / "data");
    EXPECT_FALSE(Preferences::HasKey("skip"));
    Preferences::SetInt("skip", 1);
    EXPECT_TRUE(fs::is_regular_file(dir_ / "fresh" / "data" / "prefs.json"));
    EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(PreferencesTest, UnwritablePlaceKeepsValuesInMemoryAndLogsOnce) {
    WriteText(dir_ / "blocker", "a file, so no directory can be made below it");
    Preferences::SetDataDirectory(dir_ / "blocker" / "data");
    Preferences::SetInt("Gold", 724);
    Preferences::SetInt("skip", 1);
    Preferences::DeleteKey("skip");
    EXPECT_EQ(Preferences::GetInt("Gold"), 724);
    EXPECT_FALSE(Preferences::HasKey("skip"));
    EXPECT_EQ(log_.Texts(LogLevel::Error).size(), 1u);
}

TEST(PreferencesLocation, FollowsTheUserDataDirectory) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/xdg/data/melonbowl/prefs.json"},
        {"relative/data", "/home/u/.local/share/melonbowl/prefs.json"},
        {"", "/home/u/.local/share/melonbowl/prefs.json"},
        {std::nullopt, "/home/u/.local/share/melonbowl/prefs.json"},
    };
    std::optional<std::string> savedXdg, savedHome;
    if (const char* v = getenv("XDG_DATA_HOME")) savedXdg = v;
    if (const char* v = getenv("HOME")) savedHome = v;
    Preferences::SetDataDirectory({});
    setenv("HOME", "/home/u", 1);
    for (auto& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(Preferences::FilePath(), fs::path(c.expected)) << c.xdg.value_or("<unset>");
    }
    Preferences::SetDataDirectory("/given/dir");
    EXPECT_EQ(Preferences::FilePath(), fs::path("/given/dir/prefs.json"));
    Preferences::SetDataDirectory({});
    if (savedXdg)
        setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (savedHome) setenv("HOME", savedHome->c_str(), 1);
}

}  // namespace
