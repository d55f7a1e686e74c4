// Every file stored in the data directory (the preferences, the achievements) meets odd
// things in its place alike: they are never followed, waited on, moved aside or written
// over; damaged copies are never lost; temporaries of killed runs are cleared at the start.
// And achievements stored by several games at once, killed at any moment, are never lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "services/LocalAchievementService.h"
#include "tests/support/ForkedWriters.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Preferences;
using services::LocalAchievementService;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// The files in `dir` whose names begin with `prefix`.
std::vector<fs::path> Named(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
    return found;
}

// One kind of stored file, seen as the game uses it.
struct Owner {
    const char* fileName;
    std::string storedText;  // holds the value `Sees` looks for
    // Starts afresh, as a launch does, and tells whether the stored value is seen.
    std::function<bool()> Sees;
    // Stores a change (a new value beside the one `Sees` looks for).
    std::function<void()> Change;
    // Whether a start sees the change.
    std::function<bool()> SeesChange;
};

class StoredDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "storedXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        Preferences::SetDataDirectory({});
        achievements_.reset();
        fs::remove_all(root_);
    }

    // A fresh data directory for one case.
    fs::path UseDirectory(const std::string& name) {
        fs::path dir = root_ / name;
        fs::create_directories(dir);
        Preferences::SetDataDirectory(dir);
        log_.Clear();
        return dir;
    }

    std::vector<Owner> Owners() {
        Owner prefs{
            Preferences::kFileName,
            "{\"Gold\": 724}",
            [] {
                Preferences::Reload();
                return Preferences::GetInt("Gold") == 724;
            },
            [] { Preferences::SetInt("skip", 1); },
            [] {
                Preferences::Reload();
                return Preferences::GetInt("skip") == 1;
            },
        };
        Owner achievements{
            LocalAchievementService::kFileName,
            "{\"unlocked\": [\"FIX_HEAD\"]}",
            [this] {
                achievements_.emplace(LocalAchievementService::DefaultFile());
                return achievements_->GetAchievement("FIX_HEAD");
            },
            [this] {
                achievements_->SetAchievement("REGAIN_ALL_EMOTIONS");
                achievements_->StoreStats();
            },
            [] {
                return LocalAchievementService(LocalAchievementService::DefaultFile())
                    .GetAchievement("REGAIN_ALL_EMOTIONS");
            },
        };
        return {prefs, achievements};
    }

    fs::path root_;
    std::optional<LocalAchievementService> achievements_;
    LogCapture log_;
};

// A FIFO, a symbolic link out of the folder, a folder, a file without read permission: none
// is read (a FIFO would hang the start), moved aside as damaged, or written over; the run
// keeps its values in memory and says so once.
TEST_F(StoredDataTest, OddThingsInAFilesPlaceAreLeftAlone) {
    struct Thing {
        const char* name;
        bool needsPermissions;
        std::function<void(const fs::path& file, const Owner& owner)> make;
        std::function<bool(const fs::path& file)> unchanged;
    };
    const fs::path outside = root_ / "outside.json";
    int fifoWriter = -1;
    const std::vector<Thing> things = {
        {"a FIFO", false,
         [&](const fs::path& file, const Owner& owner) {
             ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
             // Holding a writer open with the content queued: a reader that opens it would
             // read it and then wait for more.
             fifoWriter = ::open(file.c_str(), O_RDWR | O_NONBLOCK);
             ASSERT_GE(fifoWriter, 0);
             ASSERT_EQ(::write(fifoWriter, owner.storedText.data(), owner.storedText.size()),
                       ssize_t(owner.storedText.size()));
         },
         [&](const fs::path& file) {
             char buffer[256];
             const ssize_t queued = ::read(fifoWriter, buffer, sizeof buffer);  // nothing was taken
             ::close(fifoWriter);
             struct stat info {};
             return ::lstat(file.c_str(), &info) == 0 && S_ISFIFO(info.st_mode) && queued > 0;
         }},
        {"a symbolic link out of the folder", false,
         [&](const fs::path& file, const Owner& owner) {
             WriteText(outside, owner.storedText);
             fs::create_symlink(outside, file);
         },
         [&](const fs::path& file) {
             return fs::is_symlink(fs::symlink_status(file)) && fs::read_symlink(file) == outside;
         }},
        {"a folder", false,
         [](const fs::path& file, const Owner&) {
             fs::create_directory(file);
             WriteText(file / "inside", "kept");
         },
         [](const fs::path& file) { return fs::is_directory(file) && ReadText(file / "inside") == "kept"; }},
        {"a file without read permission", true,
         [](const fs::path& file, const Owner& owner) {
             WriteText(file, owner.storedText);
             fs::permissions(file, fs::perms::none);
         },
         [](const fs::path& file) {
             fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
             return fs::is_regular_file(fs::symlink_status(file));
         }},
    };
    int n = 0;
    for (const Owner& owner : Owners())
        for (const Thing& thing : things) {
            SCOPED_TRACE(std::string(owner.fileName) + " is " + thing.name);
            // Root reads whatever the permissions say.
            if (thing.needsPermissions && ::geteuid() == 0) continue;
            const fs::path dir = UseDirectory("odd" + std::to_string(n++));
            const fs::path file = dir / owner.fileName;
            const std::string outsideBefore = owner.storedText;
            thing.make(file, owner);
            EXPECT_FALSE(owner.Sees());
            owner.Change();
            EXPECT_TRUE(thing.unchanged(file));
            if (fs::exists(outside)) {
                EXPECT_EQ(ReadText(outside), outsideBefore);
            }
            EXPECT_TRUE(Named(dir, std::string(owner.fileName) + ".corrupt").empty());
            EXPECT_TRUE(log_.Texts(LogLevel::Warning).empty());
            auto errors = log_.Texts(LogLevel::Error);
            EXPECT_EQ(errors.size(), 1u);
            if (!errors.empty()) {
                EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
            }
            fs::remove(outside);
        }
}

// The lock beside a stored file is a FIFO or a symbolic link (to a file outside, or to a
// place outside that does not exist): it is not followed or created, and the change stays in
// memory.
TEST_F(StoredDataTest, AnOddLockIsNeverFollowed) {
    const fs::path outside = root_ / "outside";
    struct Lock {
        const char* name;
        std::function<void(const fs::path& lock)> make;
    };
    const std::vector<Lock> locks = {
        {"a FIFO", [](const fs::path& lock) { ASSERT_EQ(mkfifo(lock.c_str(), 0644), 0); }},
        {"a link to a file outside",
         [&](const fs::path& lock) {
             WriteText(outside, "theirs");
             fs::create_symlink(outside, lock);
         }},
        {"a link to nothing outside", [&](const fs::path& lock) { fs::create_symlink(outside, lock); }},
    };
    int n = 0;
    for (const Owner& owner : Owners())
        for (const Lock& lock : locks) {
            SCOPED_TRACE(std::string(owner.fileName) + ".lock is " + lock.name);
            const fs::path dir = UseDirectory("lock" + std::to_string(n++));
            WriteText(dir / owner.fileName, owner.storedText);
            lock.make(dir / (std::string(owner.fileName) + ".lock"));
            const bool existed = fs::exists(outside);
            EXPECT_TRUE(owner.Sees());
            owner.Change();
            EXPECT_EQ(fs::exists(outside), existed);
            if (fs::exists(outside)) {
                EXPECT_EQ(ReadText(outside), "theirs");
            }
            EXPECT_FALSE(owner.SeesChange());
            EXPECT_EQ(ReadText(dir / owner.fileName), owner.storedText);
            EXPECT_EQ(log_.Texts(LogLevel::Error).size(), 1u);
            fs::remove(outside);
        }
}

// Two damaged files in a row (within one second) each keep an aside copy of their own.
TEST_F(StoredDataTest, EachDamagedFileKeepsACopyOfItsOwn) {
    int n = 0;
    for (const Owner& owner : Owners()) {
        SCOPED_TRACE(owner.fileName);
        const fs::path dir = UseDirectory("damaged" + std::to_string(n++));
        for (const char* text : {"first", "second", "third"}) {
            WriteText(dir / owner.fileName, text);
            EXPECT_FALSE(owner.Sees());
        }
        std::vector<std::string> kept;
        for (auto& p : Named(dir, std::string(owner.fileName) + ".corrupt-")) kept.push_back(ReadText(p));
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, (std::vector<std::string>{"first", "second", "third"}));
        EXPECT_EQ(log_.Texts(LogLevel::Warning).size(), 3u);
        // The next change writes a fresh file.
        owner.Change();
        EXPECT_TRUE(owner.SeesChange());
    }
}

// Temporaries of runs killed before their rename are removed when a game starts on the
// folder, whether or not a lock was left; other files stay.
TEST_F(StoredDataTest, TemporariesOfKilledRunsAreRemovedAtTheStart) {
    int n = 0;
    for (const Owner& owner : Owners())
        for (bool lockLeft : {false, true}) {
            SCOPED_TRACE(std::string(owner.fileName) + (lockLeft ? " with its lock" : " without a lock"));
            const fs::path dir = UseDirectory("temporaries" + std::to_string(n++));
            const std::string name = owner.fileName;
            WriteText(dir / name, owner.storedText);
            if (lockLeft) WriteText(dir / (name + ".lock"), "");
            for (const char* suffix : {".tmp-a1B2c3", ".tmp-Zz9yX8", ".tmp"})
                WriteText(dir / (name + suffix), owner.storedText.substr(0, 5));
            WriteText(dir / "notes.tmp-a1B2c3", "mine");
            EXPECT_TRUE(owner.Sees());
            EXPECT_TRUE(Named(dir, name + ".tmp").empty());
            EXPECT_EQ(ReadText(dir / "notes.tmp-a1B2c3"), "mine");
            EXPECT_TRUE(log_.Entries().empty());
        }
}

// One value of the wrong kind is dropped alone, with a warning naming it; the rest is kept
// and the file is not moved aside.
TEST_F(StoredDataTest, OneWrongValueIsDroppedAlone) {
    struct Case {
        const char* fileName;
        const char* text;
        const char* named;
    };
    const Case cases[] = {
        {Preferences::kFileName, "{\"Gold\": 724, \"locale\": 2.0}", "\"locale\""},
        {LocalAchievementService::kFileName, "{\"unlocked\": [\"FIX_HEAD\", 2.0]}", "2.0"},
        {LocalAchievementService::kFileName, "{\"unlocked\": [{\"a\": 1}, \"FIX_HEAD\"]}", "{\"a\":1}"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path dir = UseDirectory("wrong" + std::to_string(n++));
        WriteText(dir / c.fileName, c.text);
        for (const Owner& owner : Owners())
            if (std::string(owner.fileName) == c.fileName) {
                EXPECT_TRUE(owner.Sees());
                owner.Change();
                EXPECT_TRUE(owner.SeesChange());
                EXPECT_TRUE(owner.Sees());
            }
        auto warnings = log_.Texts(LogLevel::Warning);
        ASSERT_FALSE(warnings.empty());
        EXPECT_NE(warnings[0].find(c.named), std::string::npos) << warnings[0];
        EXPECT_TRUE(Named(dir, std::string(c.fileName) + ".corrupt").empty());
        EXPECT_TRUE(log_.Texts(LogLevel::Error).empty());
    }
}

// Games on one data directory unlock achievements at once and are killed at random moments:
// every unlock a game stored (and reported) is in the file afterwards, and the file always
// parses.
TEST_F(StoredDataTest, KilledGamesLoseNoUnlockedAchievement) {
    std::mt19937 random(25);
    for (int writers : {2, 3})
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(std::to_string(writers) + " games, round " + std::to_string(round));
            const fs::path dir = UseDirectory("killed" + std::to_string(writers) + "_" + std::to_string(round));
            const fs::path file = LocalAchievementService::DefaultFile();
            {
                LocalAchievementService before(file);
                before.SetAchievement("FIX_HEAD");
                ASSERT_TRUE(before.StoreStats());
            }
            testsupport::ForkedWriters games(writers, [&file](int k, const testsupport::ForkedWriters::Reporter& report) {
                LocalAchievementService game(file);
                for (int32_t i = 0;; ++i) {
                    game.SetAchievement("W" + std::to_string(k) + "_" + std::to_string(i));
                    if (game.StoreStats()) report(i);
                }
            });
            ASSERT_TRUE(games.started(writers));
            const size_t killAfter = std::uniform_int_distribution<size_t>(1, 120)(random);
            ASSERT_TRUE(games.WaitForReports(killAfter));
            games.KillAll();

            LocalAchievementService after(file);
            EXPECT_TRUE(after.GetAchievement("FIX_HEAD"));
            size_t lost = 0;
            for (const auto& r : games.reports)
                if (!after.GetAchievement("W" + std::to_string(r.writer) + "_" + std::to_string(r.value))) ++lost;
            EXPECT_EQ(lost, 0u) << "of " << games.reports.size() << " reported unlocks";
            EXPECT_TRUE(Named(dir, std::string(LocalAchievementService::kFileName) + ".corrupt").empty());
            EXPECT_TRUE(Named(dir, std::string(LocalAchievementService::kFileName) + ".tmp").empty());
        }
}

}  // namespace
