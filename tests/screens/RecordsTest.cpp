// The player's records: kept per mode in the preferences as games end, the "new record"
// mark of the game-over screen, and the title's line of the best emotion.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ScreensWorld.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "gameplay/PlayRecorder.h"
#include "gameplay/PlayRecords.h"
#include "gameplay/WatermelonLid.h"
#include "screens/RecordsDisplay.h"

namespace {

using engine::GameObject;
using engine::Preferences;
using game::ModeRecord;
using game::PlayRecords;

class RecordsTest : public screenstest::ScreensWorld {
protected:
    // A game of the current mode that reaches `level`, the top level after `topSeconds`
    // of game time when given, then ends in a game over.
    // After a game over the next game starts as the Retry button starts it.
    void PlayTo(int level, float topSeconds = -1) {
        if (gm->gameoverCanvas->activeSelf()) {
            gm->Retry();
            Seconds(0.56f);
            // In a helper this assertion leaves PlayTo only; the calling test goes on, already
            // marked as failed.
            ASSERT_TRUE(gm->grabBlock);
        } else {
            StartGame();
        }
        // Negative means no time was given, so the top level is not visited on the way.
        if (topSeconds >= 0) {
            Seconds(topSeconds);
            // The top level is held for one frame before the game ends, so that the recorder can
            // note the time at which it was reached.
            gm->currentMaxLevel = PlayRecords::kTopLevel;
            Frames(1);
        }
        gm->currentMaxLevel = level;
        gm->GameOver();
    }

    GameObject* Mark(bool hard = false) const {
        auto* recorder = game::PlayRecorder::instance.get();
        return (hard ? recorder->newRecordMark_hardMode : recorder->newRecordMark_normalMode).get();
    }
    bool MarkShown(bool hard = false) const {
        GameObject* mark = Mark(hard);
        // The mark counts as shown only if its parents are active too; a mark left on under a
        // closed game-over screen is hidden.
        return mark && mark->activeInHierarchy();
    }
    std::string MarkText() const { return Mark()->GetComponent<engine::Text>()->text(); }

    // The shown line (each mode's title has its own).
    std::string TitleLine() const {
        for (auto* text : gm->mainScreenCanvas->GetComponentsInChildren<engine::Text>())
            if (text->gameObject()->name() == "RecordsDisplay") return text->text();
        return "<no line>";
    }
};

TEST_F(RecordsTest, GameOverKeepsTheBestAndCountsTheGames) {
    SelectLocale("en");
    struct Step {
        int level;
        int best;
        bool mark;
    };
    // A first result is a record; a lower or equal level is not.
    const std::vector<Step> steps{{3, 3, true}, {1, 3, false}, {3, 3, false}, {6, 6, true}, {0, 6, false}};
    int games = 0;
    // The games run on from each other: 3 sets the record, 1 is lower, 3 is equal, 6 raises it,
    // and 0 leaves it at 6.
    for (const Step& step : steps) {
        PlayTo(step.level);
        ++games;
        const ModeRecord r = PlayRecords::Load(false);
        EXPECT_EQ(r.bestLevel, step.best) << "after a game at level " << step.level;
        EXPECT_EQ(r.games, games);
        EXPECT_EQ(r.trueEndings, 0);
        // -1 means the top level has not been reached yet; no step goes above level 6.
        EXPECT_EQ(r.fastestTopMs, -1);
        EXPECT_EQ(MarkShown(), step.mark) << "after a game at level " << step.level;
        EXPECT_EQ(game::PlayRecorder::instance->lastGameMovedRecord(), step.mark);
    }
    // The other mode keeps its own records.
    EXPECT_EQ(PlayRecords::Load(true), ModeRecord{});
}

TEST_F(RecordsTest, TheMarkReadsInTheSelectedLanguageAndHidesForTheNextGame) {
    const std::vector<std::pair<std::string, std::string>> marks{{"en", "New record!"},
                                                                 {"ko", "새 기록!"},
                                                                 {"ja", "新記録！"},
                                                                 {"zh-Hans", "新纪录！"},
                                                                 {"zh-Hant", "新紀錄！"}};
    int level = 0;
    for (const auto& [code, text] : marks) {
        SelectLocale(code);
        // The level rises by one per language, 0 to 4, so each of these games beats the one before
        // and brings up the mark.
        PlayTo(level++);
        ASSERT_TRUE(MarkShown()) << code;
        EXPECT_EQ(MarkText(), text);
        gm->Retry();
        EXPECT_FALSE(MarkShown()) << code;
        gm->GameOver();
        EXPECT_FALSE(MarkShown()) << "a game at the same level is no record (" << code << ")";
    }
}

TEST_F(RecordsTest, AShorterTimeToTheTopIsARecordAtTheSameLevel) {
    SelectLocale("en");
    PlayTo(9, 4.0f);
    const int first = PlayRecords::Load(false).fastestTopMs;
    // The 4 s wait begins after the start of the game has already used about 560 ms, so roughly
    // 4560 ms is expected, give or take 60.
    EXPECT_NEAR(first, 4000 + 560, 60);  // counted from the start of the game
    EXPECT_TRUE(MarkShown());
    PlayTo(9, 6.0f);
    EXPECT_EQ(PlayRecords::Load(false).fastestTopMs, first);
    EXPECT_FALSE(MarkShown());
    // About 2 s is shorter than the first time, so this is a record although the level stays at 9.
    PlayTo(9, 2.0f);
    EXPECT_LT(PlayRecords::Load(false).fastestTopMs, first);
    EXPECT_TRUE(MarkShown());
    EXPECT_EQ(PlayRecords::Load(false).bestLevel, 9);
}

TEST_F(RecordsTest, AFixedHeadCountsATrueEndingOnce) {
    gm->ToggleHardMode(true);
    StartGame();
    gm->currentMaxLevel = 9;
    gm->SetTrueEndingMission();
    Frames(1);
    game::WatermelonLid* lid = nullptr;
    // Searches the shown objects for the one that carries a WatermelonLid; the assertion below
    // stops the test if there is none.
    for (GameObject* shown : Shown())
        if (auto* l = shown->GetComponent<game::WatermelonLid>()) lid = l;
    ASSERT_NE(lid, nullptr);
    ASSERT_TRUE(RunUntil(
        [&] {
            // Both sensors are set again at each check, so the fix does not depend on them keeping
            // their value from one frame to the next.
            lid->LSensorDetected = lid->RSensorDetected = true;
            return gm->trueEndigScreen->activeSelf();
        },
        200));
    const ModeRecord fixed = PlayRecords::Load(true);
    EXPECT_EQ(fixed.games, 1);
    EXPECT_EQ(fixed.trueEndings, 1);
    EXPECT_EQ(fixed.bestLevel, 9);
    EXPECT_GT(fixed.fastestTopMs, 0);
    // Hearts lost after the fix end nothing more: the game was counted.
    gm->GameOver();
    // Comparing the whole record shows that the later game over added no second game and left the
    // level and the time alone.
    EXPECT_EQ(PlayRecords::Load(true), fixed);
    EXPECT_EQ(PlayRecords::Load(false), ModeRecord{});
}

TEST_F(RecordsTest, RecordsSurviveARelaunch) {
    PlayTo(5);
    PlayTo(2);
    // Taken before the reload, so the comparison sets the values in memory against those read back
    // from the file.
    const ModeRecord before = PlayRecords::Load(false);
    Preferences::Reload();  // what a fresh start reads
    EXPECT_EQ(PlayRecords::Load(false), before);
    EXPECT_EQ(before.bestLevel, 5);
    EXPECT_EQ(before.games, 2);
}

TEST_F(RecordsTest, ADamagedFileStartsTheRecordsAfresh) {
    PlayTo(5);
    const auto file = Preferences::FilePath();
    ASSERT_FALSE(file.empty());
    // Opening with trunc replaces the saved file with JSON cut off inside the second key. The
    // stream closes at the end of the statement, so Reload finds the damaged text.
    std::ofstream(file, std::ios::trunc) << "{\"RecordBestLevel_normalMode\": 7, \"RecordGa";
    Preferences::Reload();
    // The complete entry before the cut is not used either: the level 7 does not come through, and
    // the record equals a new one.
    EXPECT_EQ(PlayRecords::Load(false), ModeRecord{});
    PlayTo(2);
    EXPECT_TRUE(MarkShown());
    Preferences::Reload();
    // Read after a second reload, so level 2 and the one game must have been written to the file
    // that was damaged before.
    EXPECT_EQ(PlayRecords::Load(false).bestLevel, 2);
    EXPECT_EQ(PlayRecords::Load(false).games, 1);
}

TEST_F(RecordsTest, ValuesOutOfRangeCountAsNotSet) {
    // Levels end at 9, counts cannot be negative, and a time of 0 counts as no time. Each value is
    // wrong on its own, and Load must give the default for all four.
    Preferences::SetInt(PlayRecords::Key(false, "BestLevel"), 57);
    Preferences::SetInt(PlayRecords::Key(false, "Games"), -3);
    Preferences::SetInt(PlayRecords::Key(false, "TrueEndings"), -1);
    Preferences::SetInt(PlayRecords::Key(false, "FastestTopMs"), 0);
    EXPECT_EQ(PlayRecords::Load(false), ModeRecord{});
    PlayTo(4);
    // Had the stored 57 counted, level 4 would be no record. In the same way the count below
    // starts from 0 and not from -3.
    EXPECT_TRUE(MarkShown());
    EXPECT_EQ(PlayRecords::Load(false).bestLevel, 4);
    EXPECT_EQ(PlayRecords::Load(false).games, 1);
}

TEST_F(RecordsTest, TheTitleShowsTheBestEmotionOfTheSelectedMode) {
    SelectLocale("en");
    Frames(1);
    EXPECT_EQ(TitleLine(), "");  // no game yet
    PlayTo(7);
    gm->GoToMainScreen();
    Frames(2);
    EXPECT_EQ(TitleLine(), "Best emotion: Serenity");
    SelectLocale("ko");
    Frames(1);
    EXPECT_EQ(TitleLine(), "최고 감정: 초연");
    gm->ToggleHardMode(true);
    Frames(1);
    EXPECT_EQ(TitleLine(), "");  // hard mode has no record yet
    gm->ToggleHardMode(false);
    Frames(1);
    EXPECT_EQ(TitleLine(), "최고 감정: 초연");
    // Chinese and Japanese put a full-width colon between the label and the emotion.
    for (auto [code, line] : {std::pair{"zh-Hans", "最佳情感：超然"}, std::pair{"zh-Hant", "最佳情感：超然"},
                              std::pair{"ja", "最高の感情：超然"}}) {
        SelectLocale(code);
        Frames(1);
        EXPECT_EQ(TitleLine(), line) << code;
    }
}

}  // namespace
