/*
 * Checks the text that steers a run: script lines, the escapes in host text and the command line.
 * ScriptReader cleans each line, skips those left empty and hands on the others with their line
 * numbers. A command line goes through ParseDriverOptions, which throws on a bad one, or through
 * ParseCommandLine, which prints the message itself and returns a status. WantsDriver then tells
 * the runs meant for the driver from the window and the summary run.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/driver/DriverCommands.h"
#include "game/driver/DriverOptions.h"
#include "game/driver/ScriptReader.h"

using game::driver::DriverCommands;
using game::driver::ParseDriverOptions;
using game::driver::ScriptLine;
using game::driver::ScriptReader;
using game::driver::WantsDriver;

namespace {

// One input line and what Clean must leave of it; an empty `clean` means that the line holds no
// command.
struct CleanCase {
    std::string raw;
    std::string clean;
};

class ScriptLineCleaning : public ::testing::TestWithParam<CleanCase> {};

TEST_P(ScriptLineCleaning, KeepsTheCommandAndDropsTheComment) {
    EXPECT_EQ(ScriptReader::Clean(GetParam().raw), GetParam().clean);
}

// A `#` opens a comment only at the start of a word, and blanks at both ends go, along with the
// carriage return of a Windows line ending. Lines whose first word is exactly `host` lose only
// their leading blanks. The last case guards that test of the word: `hostile` merely begins with
// it, so its comment is dropped as usual.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptLineCleaning,
    ::testing::Values(CleanCase{"frames 10", "frames 10"}, CleanCase{"   frames 10  \t", "frames 10"},
                      CleanCase{"frames 10\r", "frames 10"}, CleanCase{"# a comment", ""},
                      CleanCase{"   # indented comment", ""}, CleanCase{"", ""}, CleanCase{" \t ", ""},
                      CleanCase{"frames 10 # wait", "frames 10"},
                      // A `#` inside a word is no comment.
                      CleanCase{"screenshot shot#1.png", "screenshot shot#1.png"},
                      // The host's text is kept whole: blanks, `#` and all.
                      CleanCase{"host SetPlatform  Hw # x ", "host SetPlatform  Hw # x "},
                      CleanCase{"  host Reward True", "host Reward True"}, CleanCase{"host", "host"},
                      CleanCase{"hostile # x", "hostile"}));

TEST(DriverScriptReaderTest, NumbersLinesOfTheInputSkippingBlanksAndComments) {
    std::istringstream in("# set-up\nframes 1\n\n  \nstate\r\nquit # done\n");
    ScriptReader reader(in);
    std::vector<std::pair<int, std::string>> got;
    for (ScriptLine line; reader.Next(line);) got.emplace_back(line.number, line.text);
    EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{2, "frames 1"}, {5, "state"}, {6, "quit"}}));
}

TEST(DriverHostTextTest, OnlyBackslashNAndBackslashRAreEscapes) {
    EXPECT_EQ(DriverCommands::UnescapeHostText("Reward True\\r\\nSetPlatform Harmony"),
              "Reward True\r\nSetPlatform Harmony");
    EXPECT_EQ(DriverCommands::UnescapeHostText("\\n\\n"), "\n\n");
    // An unknown escape and a lone backslash at the end both stay as they are.
    EXPECT_EQ(DriverCommands::UnescapeHostText("a\\tb\\"), "a\\tb\\");
    // The input is two backslashes and an n. The first backslash does not escape the second, so it
    // stays, and the second joins the n to make a line feed. Host text thus has no way to spell a
    // literal backslash followed by n.
    EXPECT_EQ(DriverCommands::UnescapeHostText("\\\\n"), "\\\n");
    EXPECT_EQ(DriverCommands::UnescapeHostText("  two  blanks "), "  two  blanks ");
}

// Puts the program's name in front, where argv[0] stands in a real start, so that the tests list
// only the options. The list is taken by value because it is changed here.
game::driver::DriverOptions Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "melonbowl");
    return ParseDriverOptions(int(args.size()), args.data());
}

TEST(DriverOptionsTest, ReadsEveryOption) {
    auto o = Parse({"--headless", "--seed", "42", "--data-dir", "/tmp/d", "--size", "1080x1920", "--play",
                    "--script", "s.txt", "--strict"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 1920);
    EXPECT_TRUE(o.play);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_TRUE(o.strict);

    // Options left out fall back to defaults. Seed and layout are optionals, so that "not given"
    // differs from every real value; layout needs this because 0 already means `row`.
    auto d = Parse({"--headless"});
    EXPECT_EQ(d.width, 720);
    EXPECT_EQ(d.height, 1280);
    EXPECT_FALSE(d.play);
    EXPECT_FALSE(d.seed.has_value());
    EXPECT_FALSE(d.layout.has_value());  // the stored choice
    EXPECT_EQ(Parse({"--headless", "--layout", "stick"}).layout, 1);
    EXPECT_EQ(Parse({"--headless", "--layout", "row"}).layout, 0);

    auto bot = Parse({"--bot", "--headless", "--minutes", "2.5"});
    EXPECT_TRUE(bot.bot);
    EXPECT_EQ(bot.minutes, 2.5);

    for (const char* code : {"zh-Hans", "zh-Hant", "en", "ja", "ko"})
        EXPECT_EQ(Parse({"--headless", "--lang", code}).lang, code);
    EXPECT_EQ(d.lang, "");
}

class BadOptions : public ::testing::TestWithParam<std::vector<const char*>> {};

TEST_P(BadOptions, AreRefusedWithAMessage) {
    EXPECT_THROW(Parse(GetParam()), engine::ArgumentException);
}

// The lines break different kinds of rule: a value is missing, a number is malformed or out of
// range, two options exclude each other, or one lacks another it depends on, as `--minutes` does
// without `--bot`. Seed 4294967296 is 2 to the power of 32, one more than 32 bits can hold. `nan`
// has its own case because common number parsers accept the word, and it then slips through a
// plain test such as "not above zero" written as a comparison.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, BadOptions,
    ::testing::Values(
        std::vector<const char*>{"--headless", "--seed"}, std::vector<const char*>{"--seed", "-1"},
        std::vector<const char*>{"--seed", "4294967296"}, std::vector<const char*>{"--seed", "12abc"},
        std::vector<const char*>{"--size", "720"}, std::vector<const char*>{"--size", "0x10"},
        std::vector<const char*>{"--size", "720x1280x3"}, std::vector<const char*>{"--size", "99999x10"},
        std::vector<const char*>{"--unknown"}, std::vector<const char*>{"--minutes", "3"},
        std::vector<const char*>{"--bot", "--headless"},
        std::vector<const char*>{"--bot", "--headless", "--minutes", "0"},
        std::vector<const char*>{"--bot", "--headless", "--minutes", "nan"},
        std::vector<const char*>{"--bot", "--script", "s.txt"},
        std::vector<const char*>{"--headless", "--lang"}, std::vector<const char*>{"--lang", "fr"},
        std::vector<const char*>{"--lang", "EN"}, std::vector<const char*>{"--lang", "zh"},
        std::vector<const char*>{"--lang", ""}, std::vector<const char*>{"--headless", "--layout", "Stick"},
        std::vector<const char*>{"--headless", "--layout"},
        std::vector<const char*>{"--fullscreen", "--windowed"},
        std::vector<const char*>{"--headless", "--fullscreen"},
        std::vector<const char*>{"--play", "--frames", "60"}, std::vector<const char*>{"--frames", "-1"},
        // The summary run has the script's cap of one hour (216000 frames) and no window.
        std::vector<const char*>{"--headless", "--frames", "216001"},
        std::vector<const char*>{"--headless", "--frames", "2000000000"},
        std::vector<const char*>{"--frames", "60"}, std::vector<const char*>{"--screenshot", "a.png"},
        std::vector<const char*>{"--script", "s.txt", "--screenshot", "a.png"},
        std::vector<const char*>{"stray"}));

TEST(DriverOptionsTest, TheWindowTakesItsOwnOptions) {
    auto w = Parse({"--data-dir", "/tmp/w", "--seed", "9", "--fullscreen"});
    EXPECT_EQ(w.dataDir, "/tmp/w");
    EXPECT_EQ(w.seed, 9u);
    EXPECT_EQ(w.fullScreen, true);
    EXPECT_FALSE(WantsDriver(w));
    // fullScreen has three states: true for `--fullscreen`, false for `--windowed`, and empty when
    // neither is given.
    EXPECT_EQ(Parse({"--windowed"}).fullScreen, false);
    EXPECT_FALSE(Parse({}).fullScreen.has_value());
    // With `--frames` a headless run becomes the summary run, which is not the driver's, although
    // plain `--headless` is.
    auto summary = Parse({"--headless", "--frames", "60", "--screenshot", "a.png"});
    EXPECT_EQ(summary.frames, 60);
    EXPECT_EQ(summary.screenshot, "a.png");
    EXPECT_FALSE(WantsDriver(summary));
    // The cap itself is allowed, and 216001 is refused above. One hour at 60 frames a second is 60
    // * 60 * 60 = 216000.
    EXPECT_EQ(Parse({"--headless", "--frames", "216000"}).frames, 216000);
    EXPECT_TRUE(WantsDriver(Parse({"--headless"})));
}

TEST(DriverOptionsTest, HelpAndVersionPrintAndEndWithStatusZero) {
    for (const char* flag : {"--help", "--version"}) {
        // ParseCommandLine returns the status to end the process with, or -1 when the run should
        // go on. Help and version give 0 and write to `out` only; a bad line gives 2 and writes to
        // `err` only.
        std::vector<const char*> argv{"melonbowl", "--headless", flag};
        game::driver::DriverOptions o;
        std::ostringstream out, err;
        EXPECT_EQ(game::driver::ParseCommandLine(int(argv.size()), argv.data(), o, out, err), 0) << flag;
        EXPECT_TRUE(err.str().empty()) << flag;
        EXPECT_NE(
            out.str().find(std::string(flag) == "--help" ? "--data-dir DIR" : game::driver::GameVersion()),
            std::string::npos)
            << out.str();
    }
    // Either ends the run where it stands, whatever else the line holds; the first one read wins.
    struct Case {
        std::vector<const char*> args;
        bool help;
    };
    // Mistakes on either side of the flag do not count: `--nope` before `--help` is forgiven, and
    // so is a `--seed` without its value after it. With both flags present the order decides, so
    // `--version --help` prints the version.
    for (const Case& c : std::vector<Case>{{{"-h"}, true},
                                           {{"--nope", "--help"}, true},
                                           {{"--size", "bad", "--help"}, true},
                                           {{"--bot", "--script", "s", "--version"}, false},
                                           {{"--help", "--seed"}, true},
                                           {{"--version", "--help"}, false},
                                           {{"--help", "--version"}, true}}) {
        std::vector<const char*> argv{"melonbowl"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        game::driver::DriverOptions o;
        std::ostringstream out, err;
        const std::string line = c.args.front() + std::string(" ") + c.args.back();
        EXPECT_EQ(game::driver::ParseCommandLine(int(argv.size()), argv.data(), o, out, err), 0) << line;
        EXPECT_TRUE(err.str().empty()) << line << ": " << err.str();
        if (c.help)
            EXPECT_EQ(out.str(), game::driver::DriverHelp()) << line;
        else
            EXPECT_EQ(out.str(), "melonbowl " + std::string(game::driver::GameVersion()) + "\n") << line;
    }
    std::vector<const char*> bad{"melonbowl", "--nope"};
    game::driver::DriverOptions o;
    std::ostringstream out, err;
    EXPECT_EQ(game::driver::ParseCommandLine(int(bad.size()), bad.data(), o, out, err), 2);
    EXPECT_TRUE(out.str().empty());
    // The message has to name the offending option and show the usage, so that the user can mend
    // the line.
    EXPECT_NE(err.str().find("--nope"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("usage: melonbowl"), std::string::npos) << err.str();
    // The same o, out and err serve again. `err` still holds the message of the refused line, so
    // only the status and the option are checked here.
    std::vector<const char*> good{"melonbowl", "--headless", "--play"};
    EXPECT_EQ(game::driver::ParseCommandLine(int(good.size()), good.data(), o, out, err), -1);
    EXPECT_TRUE(o.play);
}

TEST(DriverOptionsTest, TheDriverTakesScriptedRunsAndTheBot) {
    struct Case {
        std::vector<const char*> args;
        bool driver;
    };
    // This overload works on the raw arguments and must give an answer even for a line that
    // parsing refuses: `--screenshot` alone is among the bad lines above, yet here it simply
    // yields false. `--headless` means the driver unless `--frames` makes it a summary run, and
    // `--bot` means the driver on its own.
    for (const Case& c : std::vector<Case>{{{"--headless"}, true},
                                           {{"--headless", "--script", "s"}, true},
                                           {{"--play", "--headless"}, true},
                                           {{"--bot"}, true},
                                           {{"--headless", "--frames", "600"}, false},
                                           {{"--screenshot", "a.png"}, false},
                                           {{}, false}}) {
        std::vector<const char*> argv{"melonbowl"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // The message reads the first argument only if there is one, since the last case is an
        // empty list.
        EXPECT_EQ(WantsDriver(int(argv.size()), argv.data()), c.driver) << (c.args.empty() ? "" : c.args[0]);
    }
}

}  // namespace
