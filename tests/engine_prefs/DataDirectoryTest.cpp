// Whether a folder can hold the stored data, asked once at the start; a folder that cannot
// keeps the run's values in memory without a word more.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/StoredFile.h"

namespace {

namespace fs = std::filesystem;
using engine::CheckDataDirectory;
using engine::LogCapture;
using engine::Preferences;

class DataDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "datadirXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        std::ofstream(root_ / "file") << "a file";
    }
    void TearDown() override {
        Preferences::SetDataDirectory({});
        fs::permissions(root_ / "read-only", fs::perms::owner_all, ec_);
        fs::remove_all(root_);
    }
    fs::path root_;
    std::error_code ec_;
};

TEST_F(DataDirectoryTest, TellsWhyAFolderCannotHoldStoredData) {
    fs::create_directory(root_ / "read-only");
    fs::permissions(root_ / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        fs::path dir;
        const char* problem;  // a part of the answer; empty: usable
        bool needsPermissions = false;
    };
    const Case cases[] = {
        {root_, ""},
        {root_.string() + "/", ""},
        {root_ / "to" / "be" / "made", ""},
        {root_ / "file", "it is not a folder"},
        {root_ / "file" / "below", "file is not a folder"},
        {"/dev/null", "it is not a folder"},
        {root_ / "read-only", "ermission", true},
        {root_ / "read-only" / "below", "cannot be made in", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir.string());
        // Root writes wherever the permissions say it may not.
        if (c.needsPermissions && ::geteuid() == 0) continue;
        const std::string problem = CheckDataDirectory(c.dir);
        if (*c.problem == 0)
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
    EXPECT_FALSE(fs::exists(root_ / "to")) << "asking makes no folder";
}

// The start has said it: the preferences keep their values in memory and log nothing more.
TEST_F(DataDirectoryTest, AnUnusableFolderIsNotTriedAgain) {
    LogCapture log;
    ASSERT_NE(CheckDataDirectory(root_ / "file" / "data/"), "");
    Preferences::SetDataDirectory(root_ / "file" / "data");
    Preferences::SetInt("Gold", 724);
    EXPECT_EQ(Preferences::GetInt("Gold"), 724);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
