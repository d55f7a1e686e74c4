// The records of games on one data directory (two windows, a window and a headless run):
// each finished game is merged into what is stored, so none is lost and no best drops.
#include "gameplay/PlayRecords.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "engine/prefs/Preferences.h"
#include "tests/support/ForkedWriters.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;
using game::ModeRecord;
using game::PlayRecords;
using testsupport::ForkedWriters;

class PlayRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "recordsXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Preferences::SetDataDirectory(dir_);
        // Five earlier games, the best at level 8, the top reached once in 90 s.
        Preferences::SetInt(PlayRecords::Key(false, "BestLevel"), 8);
        Preferences::SetInt(PlayRecords::Key(false, "Games"), 5);
        Preferences::SetInt(PlayRecords::Key(false, "FastestTopMs"), 90000);
    }
    void TearDown() override {
        Preferences::SetDataDirectory({});
        fs::remove_all(dir_);
    }

    // What a fresh start reads.
    static ModeRecord Stored(bool hardMode = false) {
        Preferences::Reload();
        return PlayRecords::Load(hardMode);
    }

    fs::path dir_;
};

// A game over in a second game, started before the first one's games, keeps them all.
TEST_F(PlayRecordsTest, AGameOverInAnotherGameKeepsTheBestAndCountsEveryGame) {
    ASSERT_EQ(PlayRecords::Load(false).games, 5);  // this game has read its copy
    ForkedWriters other(1, [](int, const ForkedWriters::Reporter&) {
        Preferences::Reload();
        for (int i = 0; i < 3; ++i) PlayRecords::Record(false, 9, 70000, true);
    });
    ASSERT_TRUE(other.WaitAll());
    EXPECT_FALSE(PlayRecords::Record(false, 0, -1, false));  // level 0, from the stale copy
    const ModeRecord r = Stored();
    EXPECT_EQ(r.games, 9);
    EXPECT_EQ(r.bestLevel, 9);
    EXPECT_EQ(r.fastestTopMs, 70000);
    EXPECT_EQ(r.trueEndings, 3);
    EXPECT_EQ(Stored(true), ModeRecord{});
}

// Two games finish games at once: every game of both is counted.
TEST_F(PlayRecordsTest, TwoGamesAtOnceCountEveryFinishedGame) {
    ForkedWriters games(2, [](int k, const ForkedWriters::Reporter&) {
        Preferences::Reload();
        for (int i = 0; i < 100; ++i) PlayRecords::Record(false, (i + k) % 5, -1, false);
    });
    ASSERT_TRUE(games.WaitAll());
    const ModeRecord r = Stored();
    EXPECT_EQ(r.games, 205);
    EXPECT_EQ(r.bestLevel, 8);
    EXPECT_EQ(r.fastestTopMs, 90000);
}

// Games killed at random moments while they record: the count is the earlier games plus
// every reported game (and at most one unreported game per killed writer, stored just
// before its kill); the best never drops, the fastest is the shortest reported or shorter.
TEST_F(PlayRecordsTest, KilledGamesLoseNoFinishedGame) {
    std::mt19937 random(8);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int writers = 2 + round % 2;
        const ModeRecord before = Stored();
        ForkedWriters games(writers, [round](int k, const ForkedWriters::Reporter& report) {
            Preferences::Reload();
            std::mt19937 mine(uint32_t(round * 10 + k));
            for (;;) {
                const int level = std::uniform_int_distribution<int>(0, PlayRecords::kTopLevel)(mine);
                const int topMs = level == PlayRecords::kTopLevel ? 40000 + int(mine() % 100000) : -1;
                PlayRecords::Record(false, level, topMs, false);
                report(level == PlayRecords::kTopLevel ? topMs : -level - 1);
            }
        });
        ASSERT_TRUE(games.started(writers));
        ASSERT_TRUE(games.WaitForReports(std::uniform_int_distribution<size_t>(1, 80)(random)));
        games.KillAll();

        int best = before.bestLevel, fastest = before.fastestTopMs;
        for (const auto& r : games.reports) {
            best = std::max(best, r.value >= 0 ? PlayRecords::kTopLevel : -r.value - 1);
            if (r.value >= 0) fastest = std::min(fastest, r.value);
        }
        const ModeRecord after = Stored();
        const int reported = int(games.reports.size());
        EXPECT_GE(after.games, before.games + reported);
        EXPECT_LE(after.games, before.games + reported + writers);
        EXPECT_GE(after.bestLevel, best);
        EXPECT_LE(after.fastestTopMs, fastest);
        EXPECT_GT(after.fastestTopMs, 0);
    }
}

}  // namespace
