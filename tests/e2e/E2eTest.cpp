// The built game as a separate process: scripted headless runs and the bot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "GameProcess.h"

using e2e::GameRun;
using e2e::RunGame;
using e2e::RunScript;
using e2e::Has;
using nlohmann::json;

namespace {

// The states of a run, with its status and error output shown when a check fails.
std::vector<json> StatesOf(const GameRun& run, size_t expected) {
    // EXPECT_ and not ASSERT_ here: the ASSERT_ macros return without a value, which does not
    // compile in a function that returns a vector.
    EXPECT_EQ(run.status, 0) << run.err;
    auto states = run.States();
    EXPECT_EQ(states.size(), expected) << run.out << run.err;
    // A run with too few states is padded with null values, so a caller can index up to `expected`
    // and gets failed checks rather than a read past the end. Extra states are cut off. A test
    // that needs the real count asks run.States() itself.
    states.resize(expected);
    return states;
}

// The script gives two states: one before the first piece exists, one with that piece held. The
// first fixes the starting values, the second what the spawn changes.
TEST(E2eFirstGameTest, PlayStartsTheFirstGameAtOnceAndSpawnsALevelZeroPiece) {
    auto s = StatesOf(RunScript("first_game.txt"), 2);
    EXPECT_EQ(s[0]["state"], "Playing");
    EXPECT_EQ(s[0]["isHardMode"], false);
    EXPECT_EQ(s[0]["life"], 3);
    EXPECT_EQ(s[0]["Limit"], 5);
    EXPECT_EQ(s[0]["timeScale"], 1.0);
    EXPECT_TRUE(s[0]["grabBlock"].is_null());
    // Before the spawn the queue holds 0 and then 1. The spawn uses up the 0, so the second state
    // has a level-0 piece in hand and 1 as the next index.
    EXPECT_EQ(s[0]["nextBlockIndex"], 0);
    EXPECT_EQ(s[0]["afterNextBlockIndex"], 1);
    EXPECT_EQ(s[0]["shown"]["gameplayScreen"], true);
    EXPECT_EQ(s[0]["shown"]["mainScreen"], false);
    EXPECT_EQ(s[0]["shown"]["tutoText"], true);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas inside them would split the macro's arguments. The braces give a JSON object because
    // each inner list is a pair that starts with a string.
    EXPECT_EQ(s[0]["music"], (json{{"clip", "bgm"}, {"playing", true}}));

    const json& held = s[1]["grabBlock"];
    // ASSERT_ ends the test here, as `held` is const and looking up a key in a const null value is
    // an error.
    ASSERT_TRUE(held.is_object()) << s[1];
    EXPECT_EQ(held["level"], 0);
    EXPECT_EQ(held["x"], 0.0);
    EXPECT_EQ(held["y"], 10.0);
    EXPECT_EQ(held["flipped"], false);
    EXPECT_EQ(s[1]["canControlGrabBlock"], true);
    EXPECT_EQ(s[1]["pieces"].size(), 1u);
    // The queue moved on: the after-next level came forward.
    EXPECT_EQ(s[1]["nextBlockIndex"], 1);
    // The first start was made: later starts may skip the intro; how to play was shown once.
    EXPECT_EQ(s[1]["prefs"], (json{{"howToPlayGames", 1}, {"skip", 1}}));
    // An empty array, not null: the two compare as different in JSON.
    EXPECT_EQ(s[1]["achievements"], json::array());
}

TEST(E2eFirstGameTest, WithoutPlayTheRunWaitsAtTheTitleScreen) {
    // The empty argument list leaves out --play, so the first state is the title and the script
    // itself has to start the game.
    auto s = StatesOf(RunScript("title_screen.txt", {}), 2);
    EXPECT_EQ(s[0]["state"], "Stop");
    EXPECT_EQ(s[0]["shown"]["mainScreen"], true);
    EXPECT_EQ(s[0]["shown"]["mainScreenCanvas"], true);
    EXPECT_EQ(s[0]["shown"]["gameplayScreen"], false);
    EXPECT_EQ(s[0]["shown"]["tutoText"], false);  // the play field's line is not on the title
    EXPECT_TRUE(s[0]["grabBlock"].is_null());
    EXPECT_TRUE(s[0]["pieces"].empty());

    EXPECT_EQ(s[1]["state"], "Playing");
    EXPECT_EQ(s[1]["shown"]["mainScreen"], false);
    EXPECT_EQ(s[1]["shown"]["gameplayScreen"], true);
    EXPECT_EQ(s[1]["shown"]["tutoText"], true);
    ASSERT_TRUE(s[1]["grabBlock"].is_object());
    EXPECT_EQ(s[1]["grabBlock"]["level"], 0);
}

// Every way to drop: posted under the action name, the keyboard, and touch.
class E2eDropTest : public ::testing::TestWithParam<std::string> {};

// The three scripts share one body. Their states are: just dropped, landed, a little later, and
// after a merge. The touch script puts one more state in front, taken while the finger still holds
// the piece.
TEST_P(E2eDropTest, DroppedPiecesLandInTheBowlAndMerge) {
    const bool touch = GetParam() == "drop_by_touch.txt";
    auto s = StatesOf(RunScript(GetParam()), touch ? 5 : 4);
    if (touch) {
        // The finger on the play field moved the held piece left of the middle.
        ASSERT_TRUE(s[0]["grabBlock"].is_object());
        EXPECT_LT(s[0]["grabBlock"]["x"].get<double>(), -1.0);
        // With the extra state gone the indices mean the same for all three scripts.
        s.erase(s.begin());
    }
    // Taken only after the erase above, which moves the elements and would leave an earlier
    // reference pointing at the wrong state.
    const json& dropped = s[0];
    EXPECT_TRUE(dropped["grabBlock"].is_null()) << dropped;
    EXPECT_EQ(dropped["canControlGrabBlock"], false);
    EXPECT_TRUE(Has(dropped["sounds"], "drop")) << dropped["sounds"];

    // Landed: the first piece rests on the bowl's floor, below the spawn point, and stays.
    auto firstPiece = [](const json& state) {
        // The piece list includes the held piece, which waits at y 10. The limit of 5 lies between
        // that and the bowl, so a held piece is passed over and a landed one is found.
        for (const json& p : state["pieces"])
            if (p["y"].get<double>() < 5) return p;
        // Null when no piece is below the limit; the is_object check on `landed` catches that.
        return json();
    };
    json landed = firstPiece(s[1]), rested = firstPiece(s[2]);
    ASSERT_TRUE(landed.is_object()) << s[1]["pieces"];
    EXPECT_EQ(landed["level"], 0);
    EXPECT_GT(landed["y"].get<double>(), -6.0);
    EXPECT_LT(landed["y"].get<double>(), 0.0);
    // The two states are taken at different moments, so a piece that was still falling or sinking
    // would differ by more than 0.02.
    EXPECT_NEAR(rested["y"].get<double>(), landed["y"].get<double>(), 0.02);
    EXPECT_EQ(s[1]["life"], 3);

    const json& last = s[3];
    EXPECT_GE(last["currentMaxLevel"].get<int>(), 1) << last;
    EXPECT_TRUE(Has(last["sounds"], "merge")) << last["sounds"];
    EXPECT_EQ(last["life"], 3);
    EXPECT_EQ(last["shown"]["CycleBlockNamePanel"], true);
    int merged = 0;
    // Each comparison adds 1 or 0, so this counts the pieces of level 2 and up.
    for (const json& p : last["pieces"]) merged += p["level"].get<int>() >= 2;
    EXPECT_GE(merged, 1) << last["pieces"];
}

// The part before the dot names each case, so "drop_by_key.txt" becomes drop_by_key. GoogleTest
// allows only letters, digits and underscores in these names, and the dot would be refused.
INSTANTIATE_TEST_SUITE_P(Doors, E2eDropTest,
                         ::testing::Values("drop_by_post.txt", "drop_by_key.txt", "drop_by_touch.txt"),
                         [](const auto& info) { return info.param.substr(0, info.param.find('.')); });

// The script pauses and resumes twice, first through the Resume button and then by name. States 1
// and 2 lie in the first pause, 3 after it, 4 in the second pause and 5 after that.
TEST(E2ePauseTest, PausingStopsTheGameClockAndResumingRunsIt) {
    auto s = StatesOf(RunScript("pause.txt"), 6);
    EXPECT_EQ(s[1]["state"], "Stop");
    EXPECT_EQ(s[1]["timeScale"], 0.0);
    EXPECT_EQ(s[1]["shown"]["pauseCanvas"], true);
    // A second of real time later the game clock has not moved.
    EXPECT_GT(s[2]["frame"].get<int>(), s[1]["frame"].get<int>() + 50);
    // The frame counter went on by more than 50 while the time stayed exactly equal. Frames are
    // counted during a pause, so a frame number cannot stand in for game time.
    EXPECT_EQ(s[2]["time"], s[1]["time"]);
    EXPECT_EQ(s[2]["grabBlock"], s[1]["grabBlock"]);
    // The Resume button.
    EXPECT_EQ(s[3]["state"], "Playing");
    EXPECT_EQ(s[3]["timeScale"], 1.0);
    EXPECT_EQ(s[3]["shown"]["pauseCanvas"], false);
    // By name.
    EXPECT_EQ(s[4]["state"], "Stop");
    EXPECT_EQ(s[4]["shown"]["pauseCanvas"], true);
    EXPECT_EQ(s[5]["state"], "Playing");
    // The state name alone would not show that the clock runs again; at least 0.4 s of game time
    // must have passed since the second pause.
    EXPECT_GT(s[5]["time"].get<double>(), s[4]["time"].get<double>() + 0.4);
}

// The hearts go 3, 2, 1, 0 over the run. The step to 1 opens the reward offer, and the step to 0
// ends the game and closes that offer.
TEST(E2eHeartsTest, ALostPieceCostsAHeartAndTheLastOneEndsTheGame) {
    auto s = StatesOf(RunScript("lost_piece.txt"), 5);
    // The piece is held far to the left before the drop, so that it misses the bowl.
    EXPECT_LT(s[0]["grabBlock"]["x"].get<double>(), -6.0) << s[0]["grabBlock"];

    EXPECT_EQ(s[1]["life"], 2);
    EXPECT_TRUE(Has(s[1]["sounds"], "blockOut")) << s[1]["sounds"];
    // A piece that fell out must be gone from the list and not merely be far below, so no entry
    // may lie under y -20.
    for (const json& p : s[1]["pieces"]) EXPECT_GT(p["y"].get<double>(), -20.0);
    // The sounds are those since the last state: none, with no frame between.
    EXPECT_EQ(s[2]["sounds"], json::array()) << s[2]["sounds"];
    // The state taken only for its sounds is dropped. From here on s[2] is the script's fourth
    // state and s[3] its fifth.
    s.erase(s.begin() + 2);

    // One heart left: the offer opens and the clock stops.
    EXPECT_EQ(s[2]["life"], 1);
    EXPECT_EQ(s[2]["shown"]["rewardCanvas"], true);
    EXPECT_EQ(s[2]["timeScale"], 0.0);

    EXPECT_EQ(s[3]["life"], 0);
    EXPECT_EQ(s[3]["state"], "Stop");
    EXPECT_EQ(s[3]["shown"]["gameoverCanvas"], true);
    EXPECT_EQ(s[3]["shown"]["rewardCanvas"], false);
    // In the startup locale (Simplified Chinese), after no merge.
    EXPECT_EQ(s[3]["texts"]["gameoverCanvas"]["Title"], "游戏结束");
    EXPECT_EQ(s[3]["texts"]["gameoverCanvas"]["BlockProgressText"], "恢复西瓜的情感到不安。");
    EXPECT_EQ(s[3]["texts"]["gameoverCanvas"]["RecoveryCount"], "已恢复的情感 1/10");
}

// The log without the asset package's start-up lines, which the game writes after its
// first scene whatever the host sends.
std::vector<json> HostLog(const GameRun& run) {
    std::vector<json> out;
    for (json& e : run.LogEntries()) {
        const std::string text = e["text"].get<std::string>();
        // A timing line must have both marks, " consume : " inside and " s" at the end, so another
        // message that merely contains the word is kept. The size test keeps size() - 2 from
        // wrapping round below zero.
        const bool startup = text == "InitZelt" || (text.find(" consume : ") != std::string::npos &&
                                                    text.size() > 2 && text.substr(text.size() - 2) == " s");
        if (!startup) out.push_back(std::move(e));
    }
    return out;
}

// The log is compared as a whole and in order, so a message that is missing, repeated or out of
// place fails the test, as does a changed error text.
TEST(E2eHostTest, MessagesReachTheCommandChannelWithTheirLogTexts) {
    GameRun run = RunScript("host.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto entries = HostLog(run);
    std::vector<std::string> texts;
    for (const json& e : entries) texts.push_back(e["text"].get<std::string>());
    // The expected list stands in its own parentheses because of its commas, which the macro would
    // otherwise take as argument separators.
    EXPECT_EQ(
        texts,
        (std::vector<std::string>{
            // The start-up line the settings object sends itself builds the channel.
            "Portrait",
            "Init CmdManager",
            "Current Platform:Harmony",
            "False",
            "True\nTrue 表示直接发放奖励，无激励角标;False 反之",
            "7",
            "Invalid token : SetPlatform harmony\n ArgumentException: Requested value 'harmony' was not "
            "found.",
            "Invalid token : SetPlatform  Hw\n CmdException",
            "Invalid token : Reward True False\n CmdException",
            "Invalid token : Unknown\n KeyNotFoundException: The given key 'Unknown' was not present in the "
            "dictionary.",
        }));
    // The loop below would also pass with too few entries, so the count is fixed first.
    ASSERT_EQ(entries.size(), 10u);
    // The first six entries, 0 to 5, are plain log lines; the four "Invalid token" lines after
    // them are errors.
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i]["level"], i < 6 ? "log" : "error") << i;
}

// The states follow the order: start, ad requested, reward reported, reported again. Only the
// third step changes the hearts, from 3 to 5.
TEST(E2eRewardTest, ARewardReportedByTheHostAddsTwoHearts) {
    GameRun run = RunScript("reward.txt");
    auto s = StatesOf(run, 4);
    EXPECT_EQ(s[0]["life"], 3);
    // Requesting the ad pays nothing yet.
    EXPECT_EQ(s[1]["life"], 3);
    EXPECT_EQ(s[2]["life"], 5);
    // Still 5 and not 7: a second report finds nothing waiting and pays nothing.
    EXPECT_EQ(s[3]["life"], 5);
    // A note goes to the error output with its script line, but it is not a failure: StatesOf has
    // already checked that the status is 0.
    EXPECT_NE(run.err.find("line 10: note: no reward is waiting under id 1234"), std::string::npos)
        << run.err;
}

// Worked from the keyboard: Enter presses the focused Watch; the reward closes the offer.
TEST(E2eRewardTest, TheOffersWatchWaitsForTheHostAndTheRewardClosesTheOffer) {
    GameRun run = RunScript("reward_offer.txt");
    auto s = StatesOf(run, 3);
    // States 0 and 1 must look the same: pressing Watch neither pays, nor closes the offer, nor
    // starts the clock. SCOPED_TRACE tells which of the two a failure belongs to.
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s[i]["life"], 3);
        EXPECT_EQ(s[i]["shown"]["rewardCanvas"], true);
        EXPECT_EQ(s[i]["modalPanel"], "RewardCanvas");
        EXPECT_EQ(s[i]["focus"], "Watch");
        EXPECT_EQ(s[i]["focusShown"], true);
        EXPECT_EQ(s[i]["timeScale"], 0.0);
    }
    EXPECT_EQ(s[2]["life"], 5);
    EXPECT_EQ(s[2]["shown"]["rewardCanvas"], false);
    // A nullptr compares equal to JSON null, so this says that no panel is modal any more.
    EXPECT_EQ(s[2]["modalPanel"], nullptr);
    EXPECT_EQ(s[2]["timeScale"], 1.0);
    EXPECT_NE(run.err.find("line 23: note: no rewarded video is waiting under id 3928572187421"),
              std::string::npos)
        << run.err;
}

// The script starts without --play and reaches each situation through calls alone: the hard-mode
// title, a normal game, a retry, and the title again.
TEST(E2eCallTest, TheScenesOperationsAreCallableByName) {
    auto s = StatesOf(RunScript("calls.txt", {}), 4);
    EXPECT_EQ(s[0]["isHardMode"], true);
    EXPECT_EQ(s[0]["shown"]["mainScreen_hardMode"], true);
    EXPECT_EQ(s[0]["shown"]["mainScreen"], false);
    EXPECT_EQ(s[0]["music"]["clip"], "hardModeBgm");

    // A normal-mode game with one piece dropped and the next one held.
    EXPECT_EQ(s[1]["state"], "Playing");
    EXPECT_EQ(s[1]["isHardMode"], false);
    // The held piece is counted among the pieces, so one dropped and one held make two. After the
    // retry below, the single piece is the held one.
    EXPECT_EQ(s[1]["pieces"].size(), 2u);
    // The second piece of a new game has level 1, in line with the starting queue of 0 and then 1.
    EXPECT_EQ(s[1]["grabBlock"]["level"], 1);

    // Retry clears the field and starts again with a level-0 piece.
    EXPECT_EQ(s[2]["state"], "Playing");
    ASSERT_EQ(s[2]["pieces"].size(), 1u);
    EXPECT_EQ(s[2]["grabBlock"]["level"], 0);

    EXPECT_EQ(s[3]["state"], "Stop");
    EXPECT_EQ(s[3]["shown"]["mainScreen"], true);
    EXPECT_EQ(s[3]["shown"]["gameplayScreen"], false);
    EXPECT_TRUE(s[3]["pieces"].empty());
    EXPECT_TRUE(s[3]["grabBlock"].is_null());
}

// Without --strict a bad line is reported and skipped. The lines around the nine bad ones still
// run, as the two states show.
TEST(E2eScriptTest, MalformedLinesAreReportedWithTheirNumbersAndTheRunGoesOn) {
    GameRun run = RunScript("malformed.txt");
    auto s = StatesOf(run, 2);
    // The whole error output is compared, so a line reported twice or any further message fails
    // the test too. The numbers are those of the script file: adding or removing a line near its
    // top shifts them.
    EXPECT_EQ(run.err,
              "line 3: unknown command 'jump'\n"
              "line 4: frames N must not be negative\n"
              "line 5: frames N must be a whole number, not 'ten'\n"
              "line 6: post wants input or release, not 'hold'\n"
              "line 7: the value must be true, false, int:N, float:F or vec2:X,Y, not 'maybe'\n"
              "line 8: pointer X must be a number, not 'x'\n"
              "line 9: 'NoSuchKey' is not an SDL key name\n"
              "line 10: no active object named NoSuchObject\n"
              "line 11: GameManager has no operation NoSuchOperation\n");
    EXPECT_EQ(s[0]["frame"], 1);
    // 36 frames passed between the two states. A malformed line that still ran some frames would
    // change this number.
    EXPECT_EQ(s[1]["frame"], 37);
    EXPECT_TRUE(s[1]["grabBlock"].is_object());
}

TEST(E2eScriptTest, StrictEndsTheRunAtTheFirstMalformedLineWithStatusTwo) {
    GameRun run = RunScript("malformed.txt", {"--play", "--strict"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "line 3: unknown command 'jump'\n");
    // The state printed before the bad line is kept; the second one, after it, is never reached.
    EXPECT_EQ(run.States().size(), 1u);
}

// The commands are given as text instead of a script file. The run saves one picture, fails to
// save another, prints a state and quits.
TEST(E2eScriptTest, StandardInputCarriesTheCommandsAndQuitEndsThem) {
    namespace fs = std::filesystem;
    const std::string dir = e2e::FreshDirectory("stdin");
    const std::string shot = dir + "/frame.png";
    // The second screenshot is the third line of the input, which is the number its error carries.
    // The state after quit must not be answered, so only one state is printed.
    GameRun run = RunGame({"--headless", "--play", "--size", "360x640", "--data-dir", dir},
                          "seconds 0.6\n"
                          "screenshot " +
                              shot +
                              "\n"
                              "screenshot " +
                              dir +
                              "/missing/frame.png\n"
                              "state\n"
                              "quit\n"
                              "state\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.States().size(), 1u);
    EXPECT_NE(run.err.find("line 3: no directory " + dir + "/missing"), std::string::npos) << run.err;
    std::ifstream png(shot, std::ios::binary);
    // A PNG file starts with eight signature bytes, of which the second to the fourth are the
    // letters PNG. The zeros make the comparison fail, and not read garbage, if the file is
    // missing or short.
    char magic[8] = {};
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    // Only the finished picture is left behind (beside the stored preferences and their lock).
    int files = 0;
    // rfind with position 0 can match only at the start, so this leaves out each file whose name
    // begins with "prefs.json" and counts the other regular files.
    for (const auto& entry : fs::directory_iterator(dir))
        files += entry.is_regular_file() && entry.path().filename().string().rfind("prefs.json", 0) != 0;
    EXPECT_EQ(files, 1);
}

// Bytes that are not UTF-8 (here in an achievement's name) reach the state, the log and the
// achievements file as U+FFFD; they used to end the run with status 1 when the file was written.
TEST(E2eScriptTest, TextThatIsNotUtf8IsWrittenOutWithReplacementCharacters) {
    const std::string dir = e2e::FreshDirectory("utf8");
    // The byte 0xff never occurs in UTF-8, and 0xc3 opens a two-byte character that the following
    // x does not complete. In the literal, \xc3 ends at that x because x is not a hex digit.
    GameRun run = RunGame({"--headless", "--play", "--data-dir", dir},
                          "frames 2\n"
                          "call SteamAchievement Achieve ab\xff\xc3xy\n"
                          "call SteamAchievement Achieve FIX_HEAD\n"
                          "frames 2\nstate\nlog\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    auto states = run.States();
    ASSERT_EQ(states.size(), 1u) << run.out;
    // The state lists only FIX_HEAD, while the stored file checked below holds both names.
    EXPECT_EQ(states[0]["achievements"], json::array({"FIX_HEAD"}));
    // One replacement character for each of the two bad bytes; the letters around them are kept.
    const std::string replaced = "ab\uFFFD\uFFFDxy";
    const auto logs = run.LogTexts();
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [&](const std::string& t) {
        return t.find(replaced) != std::string::npos;
    })) << run.out;
    std::ifstream file(dir + "/achievements.json");
    // The last argument turns exceptions off, so a broken file gives a value that is not an object
    // and the next check reports it.
    const json stored = json::parse(file, nullptr, false);
    ASSERT_TRUE(stored.is_object()) << "achievements.json does not parse";
    EXPECT_TRUE(Has(stored["unlocked"], "FIX_HEAD")) << stored;
    EXPECT_TRUE(Has(stored["unlocked"], replaced)) << stored;
}

// The output is compared as text, so any value in a state that depended on the wall clock or on
// unseeded chance would fail this.
TEST(E2eScriptTest, TheSameSeedPlaysTheSameRun) {
    GameRun a = RunScript("drop_by_post.txt", {"--play", "--seed", "7"});
    GameRun b = RunScript("drop_by_post.txt", {"--play", "--seed", "7"});
    ASSERT_EQ(a.status, 0) << a.err;
    // Two runs that both printed nothing would be equal as well, so an empty output is ruled out
    // first.
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out);
}

// Options are refused before anything is played: status 2, the reason and the usage on the error
// output, and nothing on the standard output.
TEST(E2eOptionsTest, ABadOptionIsRefusedWithTheUsage) {
    GameRun run = RunGame({"--headless", "--size", "wide"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--size wants WxH"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage: melonbowl --headless"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());

    // An unreadable script file has the same status as a bad option, unlike a bad line inside a
    // script, which ends the run only with --strict.
    run = RunGame({"--headless", "--script", e2e::ScriptPath("no_such_script.txt")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot read the script"), std::string::npos) << run.err;
}

// The centre of the first shown control with `key` (and `kind`), from the state's list.
json ControlCentre(const json& state, const std::string& key, const std::string& kind) {
    // Key and kind must both match, since the same key is used by different controls:
    // "BlockMoveLR" is an "axis" in the row layout and a "joystick" in the stick layout.
    for (const json& c : state["controls"])
        if (c["key"] == key && c["kind"] == kind) {
            const json& r = c["rect"];
            // Two numbers in braces make a JSON array [x, y]. For example, a rect with x 60 and
            // width 100 has its centre at x 110.
            return {r["x"].get<double>() + r["width"].get<double>() / 2,
                    r["y"].get<double>() + r["height"].get<double>() / 2};
        }
    // Null means that no such control is shown. Callers test for it before they index the result,
    // or expect it for a hidden control.
    return nullptr;
}

// Two fingers at once: one holds the stick to the left through the whole drop while the other taps
// the circle. The states are: start, pushed, dropped, next piece held, stick let go.
TEST(E2eStickTest, TheStickMovesThePieceAndAFingerOnTheCircleDropsItWhileTheStickIsHeld) {
    auto s = StatesOf(RunScript("stick_drop.txt", {"--play", "--layout", "stick"}), 5);
    EXPECT_EQ(s[0]["layout"], "stick");
    // The script touches the controls where the state says they are.
    const json stick = ControlCentre(s[0], "BlockMoveLR", "joystick");
    const json drop = ControlCentre(s[0], "Drop", "button");
    ASSERT_TRUE(stick.is_array() && drop.is_array()) << s[0]["controls"];
    // The script holds fixed positions, so these numbers tie it to the layout: if a control moves
    // by more than one unit, this fails here and not later as a missed touch.
    EXPECT_NEAR(stick[0].get<double>(), 110, 1);
    EXPECT_NEAR(stick[1].get<double>(), 180, 1);
    EXPECT_NEAR(drop[0].get<double>(), 637, 1);
    EXPECT_NEAR(drop[1].get<double>(), 157, 1);
    EXPECT_TRUE(ControlCentre(s[0], "BlockMoveLR", "axis").is_null());  // the row is hidden
    ASSERT_TRUE(s[0]["grabBlock"].is_object());
    const double x0 = s[0]["grabBlock"]["x"].get<double>();

    ASSERT_TRUE(s[1]["grabBlock"].is_object());
    const double pushed = s[1]["grabBlock"]["x"].get<double>();
    EXPECT_LT(pushed, x0 - 1.5);

    EXPECT_TRUE(s[2]["grabBlock"].is_null()) << s[2];
    EXPECT_TRUE(Has(s[2]["sounds"], "drop")) << s[2]["sounds"];
    bool droppedWhereMoved = false;
    // The dropped piece has to be among the pieces on the left, so the drop happened where the
    // stick had carried it and not in the middle.
    for (const json& p : s[2]["pieces"]) droppedWhereMoved |= p["x"].get<double>() < x0 - 1.5;
    EXPECT_TRUE(droppedWhereMoved) << s[2]["pieces"];
    // The stick stayed held through the other finger's tap: it carries the next piece.
    ASSERT_TRUE(s[3]["grabBlock"].is_object()) << s[3];
    EXPECT_LT(s[3]["grabBlock"]["x"].get<double>(), x0 - 1.0);
    // Let go, the piece stays where the stick left it.
    ASSERT_TRUE(s[4]["grabBlock"].is_object());
    // The next piece would drift on if the released stick still counted as pushed; half a unit is
    // allowed for movement around the release.
    EXPECT_NEAR(s[4]["grabBlock"]["x"].get<double>(), s[3]["grabBlock"]["x"].get<double>(), 0.5);
    EXPECT_EQ(s[4]["layout"], "stick");
}

TEST(E2eStickTest, TheLayoutChoiceIsStoredAndTheCommandLineOverridesItForOneRun) {
    // The first three runs below share this directory, so what the script's last choice stored is
    // what the second run starts with.
    const std::string dir = e2e::FreshDirectory("layout");
    GameRun run = RunGame(
        {"--headless", "--play", "--data-dir", dir, "--script", e2e::ScriptPath("layout_choice.txt")});
    auto s = StatesOf(run, 4);
    EXPECT_EQ(s[0]["layout"], "row");
    // Nothing chosen yet (the first start stores only "skip").
    EXPECT_FALSE(s[0]["prefs"].contains("controlLayout"));
    EXPECT_EQ(s[1]["layout"], "stick");
    EXPECT_EQ(s[1]["prefs"]["controlLayout"], 1);
    EXPECT_EQ(s[2]["layout"], "row");
    EXPECT_EQ(s[2]["prefs"]["controlLayout"], 0);
    EXPECT_EQ(s[3]["layout"], "stick");
    EXPECT_EQ(s[3]["prefs"]["controlLayout"], 1);

    // The next run starts with the stored stick; --layout row shows the row without storing.
    run = RunGame({"--headless", "--play", "--data-dir", dir}, "frames 1\nstate\n");
    EXPECT_EQ(StatesOf(run, 1)[0]["layout"], "stick");
    run = RunGame({"--headless", "--play", "--data-dir", dir, "--layout", "row"}, "frames 1\nstate\n");
    auto row = StatesOf(run, 1);
    EXPECT_EQ(row[0]["layout"], "row");
    // The stored value is still 1, the stick, although this run shows the row.
    EXPECT_EQ(row[0]["prefs"]["controlLayout"], 1);
    EXPECT_FALSE(ControlCentre(row[0], "BlockMoveLR", "axis").is_null());

    run = RunGame({"--headless", "--layout", "diagonal"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--layout wants row or stick, not 'diagonal'"), std::string::npos) << run.err;
}

// frames and seconds share one cap, an hour of game time per line, so every run ends.
TEST(E2eScriptTest, FramesAndSecondsBeyondAnHourAreRefused) {
    // The game counts 60 frames to the second, so an hour is 3600 * 60 = 216000 frames: 216001 is
    // one too many, and 3600.5 seconds half a second too long. The first three lines try the
    // largest int, a huge float and a value that is not a number.
    GameRun run = RunGame({"--headless", "--data-dir", e2e::FreshDirectory("caps")},
                          "frames 2147483647\nseconds 3.4e38\nseconds nan\nframes 216001\nseconds 3600.5\n"
                          "frames 2\nseconds 0.05\nstate\n");
    EXPECT_EQ(run.status, 0) << run.err;
    for (int line = 1; line <= 5; ++line)
        EXPECT_NE(run.err.find("line " + std::to_string(line) + ":"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("frames N runs at most 216000 frames (one hour of game time)"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("seconds S runs at most 3600 seconds (one hour of game time)"), std::string::npos)
        << run.err;
    auto states = run.States();
    ASSERT_EQ(states.size(), 1u) << run.out;
    // The refused lines ran no frames at all. What remains is 2 frames and 0.05 s * 60 = 3 frames,
    // together 5.
    EXPECT_EQ(states[0]["frame"], 5);
}

// Without --headless and without a display the window build says so and fails; it used to
// play invisible frames and report success.
TEST(E2eOptionsTest, TheWindowWithoutADisplayFailsClearly) {
    // The child process takes its environment from this one, so the test has to change its own
    // variables for a moment and put them back for the tests that follow.
    struct Saved {
        const char* name;
        // Empty when the variable was not set at all, which is not the same as being set to an
        // empty text; the two are restored differently.
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        // The text is copied at once, because the pointer from getenv may no longer be valid after
        // setenv or unsetenv.
        const char* v = std::getenv(name);
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    // Asking for x11 by name keeps SDL from choosing a driver that needs no display, which would
    // let the window open after all.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    GameRun run = RunGame({"--data-dir", e2e::FreshDirectory("nodisplay")});
    // The old values go back before the checks, so the result cannot affect the restoring.
    for (const auto& s : saved)
        if (s.value)
            setenv(s.name, s.value->c_str(), 1);
        else
            unsetenv(s.name);
    // Status 1 stands for a run that failed, as against 2 for options that were refused.
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("no window can be opened"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
}

TEST(E2eOptionsTest, HelpVersionAndUnknownOptions) {
    GameRun help = RunGame({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--fullscreen"), std::string::npos) << help.out;
    GameRun summary =
        RunGame({"--headless", "--frames", "30", "--seed", "3", "--data-dir", e2e::FreshDirectory("sum")});
    EXPECT_EQ(summary.status, 0) << summary.err;
    // rfind at position 0 returns 0 only if the text starts with the given words, so this is a
    // test of the beginning.
    EXPECT_EQ(summary.out.rfind("melonbowl headless: 30 frames", 0), 0u) << summary.out;
    GameRun version = RunGame({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("melonbowl ", 0), 0u) << version.out;
    // Four kinds of mistake: an unknown option, a value that is not a number, an option without
    // its value at the end of the line, and a stray word that belongs to no option.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--windowd"}, {"--seed", "minus"}, {"--bot", "--headless", "--minutes"}, {"--play", "stray"}}) {
        GameRun bad = RunGame(args);
        EXPECT_EQ(bad.status, 2) << args[0];
        EXPECT_TRUE(bad.out.empty()) << bad.out;
        EXPECT_NE(bad.err.find("usage: melonbowl"), std::string::npos) << bad.err;
    }
}

// --screenshot writes as the driver's screenshot command does: into an existing folder, through a
// temporary file renamed over the path. A screenshot that cannot be written fails the run.
TEST(E2eOptionsTest, TheSummaryRunsScreenshotWantsAnExistingFolderAndAFailureFailsTheRun) {
    namespace fs = std::filesystem;
    const std::string dir = e2e::FreshDirectory("summaryshot");
    // The preferences go to a directory of their own, so that the files in `dir` can be counted
    // exactly at the end.
    const std::string data = e2e::FreshDirectory("summaryshot-data");
    const auto summary = [&](const std::string& shot) {
        return RunGame({"--headless", "--frames", "3", "--data-dir", data, "--screenshot", shot});
    };
    struct Failure {
        std::string shot;
        std::string problem;
    };
    // The three paths fail for different reasons: a missing folder, a path that is itself a
    // directory, and /proc, where ordinary files cannot be created. In each case the summary line
    // is not printed either.
    for (const Failure& f :
         {Failure{dir + "/missing/deeper/shot.png", "no directory " + dir + "/missing/deeper"},
          Failure{dir, "is a directory"}, Failure{"/proc/shot.png", "cannot write"}}) {
        GameRun run = summary(f.shot);
        EXPECT_EQ(run.status, 1) << f.shot << run.err;
        EXPECT_NE(run.err.find("melonbowl: --screenshot: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(f.problem), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    // The missing folders were not created on the way to the error.
    EXPECT_FALSE(fs::exists(dir + "/missing"));

    // A link at the path is replaced, not written through.
    const std::string target = dir + "/target.txt";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the game runs.
    std::ofstream(target) << "untouched";
    fs::create_symlink(target, dir + "/shot.png");
    GameRun run = summary(dir + "/shot.png");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("melonbowl headless: 3 frames", 0), 0u) << run.out;
    EXPECT_FALSE(fs::is_symlink(dir + "/shot.png"));
    std::ifstream png(dir + "/shot.png", std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::ifstream kept(target);
    // The empty braces stand for the end-of-stream iterator, so the whole file is read and
    // compared.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "untouched");
    // Only the picture and the link's old target are left: no temporary files.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

// One line of the bot's summary ("merges: 12") as its value text.
std::string SummaryValue(const std::string& out, const std::string& key) {
    // The first match counts, wherever it stands in the output. The ": " after the key keeps
    // "frames" from matching "frames per wall second: ".
    size_t at = out.find(key + ": ");
    // An empty text means the key is not there. Callers that turn the value into a number then
    // fail with an exception from std::stoi or std::stod.
    if (at == std::string::npos) return {};
    at += key.size() + 2;
    // For "merges: 12", `at` has moved on by 6 + 2 = 8 and stands on the 1. On a last line without
    // a newline, find gives npos, the length becomes huge, and substr stops at the end of the
    // text.
    return out.substr(at, out.find('\n', at) - at);
}

TEST(E2eBotTest, AFewMinutesOfBotPlayEndWithoutError) {
    GameRun run =
        RunGame({"--bot", "--headless", "--minutes", "3", "--data-dir", e2e::FreshDirectory("bot")});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_GE(std::stoi(SummaryValue(run.out, "games")), 1) << run.out;
    EXPECT_GT(std::stoi(SummaryValue(run.out, "merges")), 10) << run.out;
    EXPECT_FALSE(SummaryValue(run.out, "highest level per game").empty()) << run.out;
    EXPECT_FALSE(SummaryValue(run.out, "pieces lost").empty()) << run.out;
    const std::string frames = SummaryValue(run.out, "frames");
    // The three minutes asked for are game time: 3 * 60 = 180 seconds, however quickly the run is
    // computed.
    EXPECT_NE(frames.find("180.0 s of game time"), std::string::npos) << run.out;
    // "N (G s of game time in W s of wall time)": the rate is N over W, as printed (W to
    // two decimals, the rate to one).
    long long count = 0;
    double wall = 0;
    // %*f reads the game seconds without storing them, so only the two stored numbers count and a
    // full match returns 2.
    ASSERT_EQ(std::sscanf(frames.c_str(), "%lld (%*f s of game time in %lf s of wall time)", &count, &wall), 2)
        << frames;
    // The upper bound below divides by wall - 0.005, which must stay above zero.
    ASSERT_GT(wall, 0.005) << frames;
    const double rate = std::stod(SummaryValue(run.out, "frames per wall second"));
    // The printed wall time may be off by 0.005 and the printed rate by 0.05, which gives a range
    // and not one value. For example, 10800 frames in a printed 2.00 s allow rates from about
    // 5386.5 to 5413.6.
    EXPECT_GE(rate, double(count) / (wall + 0.005) - 0.05) << run.out;
    EXPECT_LE(rate, double(count) / (wall - 0.005) + 0.05) << run.out;
    EXPECT_NE(SummaryValue(run.out, "log").find(" 0 errors, 0 exceptions"), std::string::npos) << run.out;
    EXPECT_TRUE(run.err.empty()) << run.err;
}

TEST(E2eBotTest, ThePlaytestEndsEachPolicyWithOneJsonLine) {
    // Two policies with two games each, and each game limited to half a minute.
    GameRun run = RunGame({"--bot", "--headless", "--games", "2", "--minutes", "0.5", "--policy",
                           "careful,random", "--seed", "5"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    std::vector<json> reports;
    // The report mixes readable lines with JSON ones; a line that starts with a brace is parsed.
    // The check for an empty line must come first, because front() on an empty string is
    // undefined.
    for (const std::string& line : run.Lines())
        if (!line.empty() && line.front() == '{') reports.push_back(json::parse(line));
    ASSERT_EQ(reports.size(), 2u) << run.out;
    ASSERT_FALSE(run.Lines().empty());
    // A caller can therefore take the last line of the output alone and parse it.
    EXPECT_EQ(json::parse(run.Lines().back()), reports.back())
        << "the report ends with the last policy's line";
    const char* policies[] = {"careful", "random"};
    for (size_t i = 0; i < reports.size(); ++i) {
        const json& r = reports[i];
        EXPECT_EQ(r["policy"], policies[i]);
        EXPECT_EQ(r["games"], 2);
        for (const char* key : {"medianTopLevel", "lossPerDrop", "medianGameSeconds", "mergesPerMinute"})
            EXPECT_TRUE(r[key].is_number()) << key << " in " << r.dump();
        // Half a minute is 30 seconds; the small margin allows for rounding in the sum of the
        // frame times.
        EXPECT_LE(r["medianGameSeconds"].get<double>(), 30.0 + 1e-6);
    }
    // Two games from seed 5 take the seeds 5 and 6, one for each game.
    EXPECT_NE(run.out.find("seeds 5 to 6"), std::string::npos) << run.out;
}

TEST(E2eRecordsTest, AGameOverShowsInTheStatesRecords) {
    GameRun run = RunGame({"--headless", "--play", "--data-dir", e2e::FreshDirectory("records")},
                          "seconds 1\nstate\ncall GameManager GameOver\nframes 2\nstate\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The run's own count: the helper pads a short run to the size asked for.
    ASSERT_EQ(run.States().size(), 2u) << run.out;
    // Both states come from the same run, before and after the forced game over, in a fresh
    // directory so that no earlier games are counted.
    std::vector<json> states = StatesOf(run, 2);
    EXPECT_EQ(states[0]["records"]["normal"]["games"], 0);
    EXPECT_TRUE(states[0]["records"]["normal"]["bestLevel"].is_null());
    EXPECT_EQ(states[1]["records"]["normal"]["games"], 1);
    // The best level is 0 and not null: the only piece of this game was a level-0 one, and that
    // already counts as a result. The fastest time stays null after the same game.
    EXPECT_EQ(states[1]["records"]["normal"]["bestLevel"], 0);
    EXPECT_TRUE(states[1]["records"]["normal"]["fastestTopSeconds"].is_null());
    EXPECT_EQ(states[1]["records"]["hard"]["games"], 0);
    EXPECT_TRUE(states[1]["texts"]["gameoverCanvas"].contains("NewRecord")) << states[1]["texts"].dump();
}

}  // namespace

// The front door as a player meets it: the title waits, a click on its start piece plays
// the intro, and the first piece is held a few seconds later.
TEST(E2eFrontDoorTest, AClickOnTheStartPiecePlaysTheIntroAndTheFirstPieceIsHeld) {
    const std::string dir = e2e::FreshDirectory("front_door");
    // The first run only looks: it reports where the start piece is drawn. The second uses the
    // same directory and default window size, so the click lands on that spot.
    GameRun look = RunGame({"--headless", "--data-dir", dir}, "frames 2\nstate\n");
    auto first = StatesOf(look, 1);
    const json& at = first[0]["startPiece"];
    ASSERT_TRUE(at.is_object()) << first[0];
    EXPECT_EQ(first[0]["shown"]["skipBtn"], false);
    EXPECT_EQ(first[0]["shown"]["loading"], false);
    EXPECT_EQ(first[0]["shown"]["devPanel"], false);
    const std::string point =
        std::to_string(at["x"].get<double>()) + " " + std::to_string(at["y"].get<double>());

    // --strict turns any mistake in these commands into a non-zero status, which StatesOf reports.
    // The three states are taken one frame after the click, a second later, and three seconds
    // after that.
    GameRun run = RunGame({"--headless", "--strict", "--data-dir", dir},
                          "frames 2\n"
                          "pointer down -1 " +
                              point + "\npointer up -1 " + point +
                              "\n"
                              "frames 1\nstate\n"
                              "seconds 1\nstate\n"
                              "seconds 3\nstate\n");
    auto s = StatesOf(run, 3);
    EXPECT_EQ(s[0]["state"], "Stop");
    EXPECT_EQ(s[0]["shown"]["mainScreen"], true);
    // The title's canvas goes at once while the main screen stays, because the intro plays on it.
    EXPECT_EQ(s[0]["shown"]["mainScreenCanvas"], false);
    EXPECT_EQ(s[0]["shown"]["skipBtn"], false);  // the very first start
    EXPECT_TRUE(Has(s[0]["sounds"], "drop"));
    EXPECT_EQ(s[0]["music"]["playing"], false);
    EXPECT_EQ(s[1]["state"], "Stop");  // the intro still plays
    EXPECT_TRUE(Has(s[1]["sounds"], "hitSound"));

    EXPECT_EQ(s[2]["state"], "Playing");
    ASSERT_TRUE(s[2]["grabBlock"].is_object()) << s[2];
    EXPECT_EQ(s[2]["grabBlock"]["level"], 0);
    EXPECT_EQ(s[2]["shown"]["mainScreen"], false);
    EXPECT_EQ(s[2]["shown"]["gameplayScreen"], true);
    EXPECT_TRUE(s[2]["startPiece"].is_null());
    EXPECT_TRUE(Has(s[2]["sounds"], "scream"));
    EXPECT_EQ(s[2]["music"], (json{{"clip", "bgm"}, {"playing", true}}));
    // The objects are compared whole, so an additional stored preference fails this as well.
    EXPECT_EQ(s[2]["prefs"], (json{{"howToPlayGames", 1}, {"skip", 1}}));
}

TEST(E2eFrontDoorTest, ASceneSwitchShowsTheLoadingScreenThenTheTitle) {
    // Two frames after the call the loading screen must be up; after another 2.7 seconds it must
    // be gone again.
    GameRun run = RunGame({"--headless", "--strict", "--data-dir", e2e::FreshDirectory("to_scene")},
                          "frames 2\ncall ToScene LoadScene Main\nframes 2\nstate\nseconds 2.7\nstate\n");
    auto s = StatesOf(run, 2);
    EXPECT_EQ(s[0]["shown"]["loading"], true);
    EXPECT_EQ(s[1]["shown"]["loading"], false);
    EXPECT_EQ(s[1]["shown"]["mainScreen"], true);
    EXPECT_EQ(s[1]["state"], "Stop");
}

TEST(E2eFrontDoorTest, F12ShowsTheDeveloperPanelWhoseOperationsAreCalledByName) {
    // The key is released before the state is taken, so the panel stays open after the press and
    // is not shown only while F12 is down.
    GameRun run =
        RunGame({"--headless", "--strict", "--play", "--data-dir", e2e::FreshDirectory("dev_tools")},
                "frames 1\nkey down F12\nframes 1\nkey up F12\nframes 1\nstate\n"
                "call DevTools SetNextBlockIndex 3\nseconds 0.6\nstate\n");
    auto s = StatesOf(run, 2);
    EXPECT_EQ(s[0]["shown"]["devPanel"], true);
    ASSERT_TRUE(s[1]["grabBlock"].is_object()) << s[1];
    // The call comes before the first piece is made, so that piece has the level set here and not
    // the usual 0.
    EXPECT_EQ(s[1]["grabBlock"]["level"], 3);
}

namespace {

// The pointer leads into `state` itself, so it is good only while that object lives and is not
// changed. It must not be called with a temporary. Null when no box has both the name and the
// kind.
const json* BoxNamed(const json& state, const std::string& name, const std::string& kind) {
    for (const json& b : state["uiBoxes"])
        if (b["name"] == name && b["kind"] == kind) return &b;
    return nullptr;
}

}  // namespace

TEST(E2eLayoutTest, StateTellsWhereTheFieldTheBowlAndEveryShownElementAre) {
    // Two runs supply the states: s[0] is the title, s[1] a game with a piece, and s[2] the pause
    // screen.
    auto s = StatesOf(RunGame({"--headless", "--size", "1920x1080", "--lang", "en"}, "frames 2\nstate\n"), 1);
    const auto played = StatesOf(RunGame({"--headless", "--play", "--size", "1920x1080", "--lang", "en"},
                                         "seconds 0.6\nstate\ncall GameManager ActivePauseScreen\nframes 2\nstate\n"),
                                 2);
    // Done before any pointer or reference into `s` is taken, because the insert may move its
    // elements.
    s.insert(s.end(), played.begin(), played.end());
    // The 9:16 field in the middle of the wide screen, the side columns beside it.
    EXPECT_EQ(s[0]["fieldRect"], (json{{"x", 656.25}, {"y", 0.0}, {"width", 607.5}, {"height", 1080.0}}));
    EXPECT_TRUE(s[0]["bowlRect"].is_null());  // the title shows no bowl
    const json* title = BoxNamed(s[0], "Title", "text");
    ASSERT_NE(title, nullptr) << s[0]["uiBoxes"];
    EXPECT_EQ((*title)["text"], "Melon Bowl");
    EXPECT_TRUE((*title)["panel"].is_null());

    const json& bowl = s[1]["bowlRect"];
    ASSERT_TRUE(bowl.is_object()) << s[1];
    // The field is 1080 * 9 / 16 = 607.5 wide and starts at (1920 - 607.5) / 2 = 656.25, so its
    // right edge is at 1263.75. The bowl has to lie between these two edges.
    EXPECT_GT(bowl["x"].get<double>(), 656.25);
    EXPECT_LT(bowl["x"].get<double>() + bowl["width"].get<double>(), 656.25 + 607.5);
    // The drop button stands in the right column, beside the field.
    const json* drop = BoxNamed(s[1], "DropButton", "control");
    ASSERT_NE(drop, nullptr) << s[1]["uiBoxes"];
    EXPECT_GT((*drop)["rect"]["x"].get<double>(), 656.25 + 607.5);

    // The pause screen's panel and its title inside it.
    const json* panel = BoxNamed(s[2], "Panel", "panel");
    ASSERT_NE(panel, nullptr) << s[2]["uiBoxes"];
    // Other texts may stand on the same screen, so the whole list is searched for one that says
    // "Paused" and also names "Panel" as its panel.
    bool pausedInPanel = false;
    for (const json& b : s[2]["uiBoxes"])
        pausedInPanel |= b["kind"] == "text" && b["text"] == "Paused" && b["panel"] == "Panel";
    EXPECT_TRUE(pausedInPanel) << s[2]["uiBoxes"];
}
