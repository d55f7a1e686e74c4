// The playtest harness: its command line, its figures and its report, and one real game.
#include <gtest/gtest.h>

#include <filesystem>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/bot/Playtest.h"
#include "game/bot/PlaytestSummary.h"
#include "game/driver/DriverOptions.h"

namespace {

using game::bot::PlaytestGame;
using game::bot::PlaytestSummary;

// The program's name goes in front as argv[0], so the tests list only the options.
game::driver::DriverOptions ParseArgs(std::vector<const char*> args) {
    args.insert(args.begin(), "melonbowl");
    return game::driver::ParseDriverOptions(int(args.size()), args.data());
}

TEST(PlaytestOptionsTest, ReadsGamesAndPolicies) {
    auto o = ParseArgs({"--bot", "--headless", "--games", "20", "--minutes", "15", "--policy", "careful,random",
                    "--seed", "1"});
    EXPECT_EQ(o.games, 20);
    EXPECT_EQ(o.minutes, 15.0);
    EXPECT_EQ(o.policies, (std::vector<std::string>{"careful", "random"}));
    EXPECT_EQ(o.seed, 1u);

    // A repeated `--policy` adds to the list instead of replacing it, and the order given is kept.
    auto repeated = ParseArgs({"--bot", "--headless", "--games", "2", "--minutes", "1", "--policy", "random",
                           "--policy", "careful"});
    EXPECT_EQ(repeated.policies, (std::vector<std::string>{"random", "careful"}));

    // One policy also serves the bot's own session, in the window or headless.
    EXPECT_EQ(ParseArgs({"--bot", "--policy", "random"}).policies, std::vector<std::string>{"random"});
}

class BadPlaytestOptions : public ::testing::TestWithParam<std::vector<const char*>> {};

TEST_P(BadPlaytestOptions, AreRefusedWithAMessage) {
    EXPECT_THROW(ParseArgs(GetParam()), engine::ArgumentException);
}

// `--games` needs `--bot`, `--headless` and `--minutes` together, and its count must be a whole
// number of at least 1. Policy names must be known, and an empty one is refused, even when it
// comes only from a trailing comma. Several policies at once are refused for the bot's own
// session, which plays just one.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, BadPlaytestOptions,
    ::testing::Values(std::vector<const char*>{"--games", "3"},
                      std::vector<const char*>{"--bot", "--games", "3", "--minutes", "1"},
                      std::vector<const char*>{"--bot", "--headless", "--games", "3"},
                      std::vector<const char*>{"--bot", "--headless", "--games", "0", "--minutes", "1"},
                      std::vector<const char*>{"--bot", "--headless", "--games", "x", "--minutes", "1"},
                      std::vector<const char*>{"--bot", "--policy", "lazy"},
                      std::vector<const char*>{"--bot", "--policy", "careful,"},
                      std::vector<const char*>{"--bot", "--policy", ""},
                      std::vector<const char*>{"--bot", "--policy", "careful,random"},
                      std::vector<const char*>{"--policy", "careful"}));

// Takes the figures in the order top level, drops, pieces lost, merges, seconds; other fields,
// such as the seed, keep their defaults.
PlaytestGame Game(int top, int drops, int lost, int merges, double seconds) {
    PlaytestGame g;
    g.topLevel = top;
    g.drops = drops;
    g.piecesLost = lost;
    g.merges = merges;
    g.seconds = seconds;
    return g;
}

TEST(PlaytestSummaryTest, FiguresOverTheGames) {
    PlaytestSummary s;
    s.policy = "careful";
    // Sums over the three games: 12 pieces lost in 120 drops is 0.1, where a mean of the three
    // ratios would give about 0.144. The 90 merges fall in 420 s, or 7 minutes. The medians come
    // from the sorted values 5, 7, 8 and 60, 120, 240.
    s.games = {Game(7, 40, 4, 30, 120), Game(5, 20, 6, 10, 60), Game(8, 60, 2, 50, 240)};
    EXPECT_EQ(s.MedianTopLevel(), 7);
    EXPECT_DOUBLE_EQ(s.LossPerDrop(), 12.0 / 120.0);  // over all drops, not a mean of ratios
    EXPECT_EQ(s.MedianGameSeconds(), 120);
    EXPECT_DOUBLE_EQ(s.MergesPerMinute(), 90.0 / 7.0);
    // An even count takes the mean of the middle two.
    s.games.push_back(Game(6, 0, 0, 0, 100));
    // Sorted, the levels are now 5, 6, 7, 8 and the times 60, 100, 120, 240, so the middle pairs
    // give 6.5 and 110.
    EXPECT_EQ(s.MedianTopLevel(), 6.5);
    EXPECT_EQ(s.MedianGameSeconds(), 110);

    // With no games there are no drops and no seconds to divide by. The rates must then be 0, as a
    // division of zero by zero gives a NaN, which JSON cannot express.
    PlaytestSummary none;
    none.policy = "random";
    EXPECT_EQ(none.LossPerDrop(), 0);
    EXPECT_EQ(none.MergesPerMinute(), 0);
    EXPECT_EQ(none.Json(),
              "{\"policy\": \"random\", \"games\": 0, \"medianTopLevel\": 0, \"lossPerDrop\": 0, "
              "\"medianGameSeconds\": 0, \"mergesPerMinute\": 0}");
}

TEST(PlaytestSummaryTest, TheReportEndsWithOneJsonObject) {
    PlaytestSummary s;
    s.policy = "random";
    // 6 pieces lost in 15 drops make 0.4, and 6 merges in 50.25 s make 7.16418 a minute, printed
    // as 7.1642.
    s.games = {Game(2, 8, 3, 4, 30.25), Game(1, 7, 3, 2, 20)};
    std::ostringstream out;
    s.Print(out, 15);
    std::string text = out.str();
    ASSERT_FALSE(text.empty());
    // The closing newline has to be there and is then taken off; otherwise rfind would stop at it
    // and the last line would come out empty.
    ASSERT_EQ(text.back(), '\n');
    text.pop_back();
    const std::string last = text.substr(text.rfind('\n') + 1);
    EXPECT_EQ(last,
              "{\"policy\": \"random\", \"games\": 2, \"medianTopLevel\": 1.5, \"lossPerDrop\": 0.4, "
              "\"medianGameSeconds\": 25.125, \"mergesPerMinute\": 7.1642}");
    // Parsing shows that the line is valid JSON and not merely the expected text.
    const auto j = nlohmann::json::parse(last);
    EXPECT_EQ(j["games"], 2);
    EXPECT_NE(text.find("pieces lost per drop: 6 of 15 (40.0 %)"), std::string::npos) << text;
}

TEST(PlaytestRunTest, AGameIsPlayedWithoutOffersAndRepeatsWithItsSeed) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "playtest-repeat";
    // Same policy, seed and time limit twice, so the two games must match. They also share a
    // folder, so whatever the first leaves there must not change the second. Half a minute caps
    // the game at 30 s, with a little slack below for rounding.
    const PlaytestGame a = game::bot::PlayOneGame("random", 7, 0.5, dir);
    const PlaytestGame b = game::bot::PlayOneGame("random", 7, 0.5, dir);
    std::filesystem::remove_all(dir);
    EXPECT_GT(a.drops, 0);
    EXPECT_LE(a.seconds, 30.0 + 1e-6);
    EXPECT_LE(a.piecesLost, a.drops);
    EXPECT_EQ(a.seed, 7u);
    EXPECT_EQ(a.drops, b.drops);
    EXPECT_EQ(a.piecesLost, b.piecesLost);
    EXPECT_EQ(a.topLevel, b.topLevel);
    EXPECT_DOUBLE_EQ(a.seconds, b.seconds);
}

}  // namespace
