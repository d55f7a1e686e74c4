#pragma once
// The command line of every mode: the window, headless scripts, the headless summary run
// and the autoplay bot. One parser (CLI11) reads it; see AddOptions in DriverOptions.cpp.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace game::driver {

struct DriverOptions {
    bool headless = false;
    std::optional<uint32_t> seed;
    std::string dataDir;  // preferences; empty: the user's data directory
    int width = 720;      // the headless screen, pixels
    int height = 1280;
    bool play = false;    // start the first normal-mode game at once
    std::string script;   // empty: commands come from standard input
    bool strict = false;  // a malformed line ends the run with status 2
    bool bot = false;
    std::optional<double> minutes;  // game time the bot plays; none: until the window closes
    // The window: full screen or a window; none: the default (a window).
    std::optional<bool> fullScreen;
    // The headless summary run of the entry point: frames to run, and a screenshot of the last.
    std::optional<int> frames;
    std::string screenshot;
    std::string lang;           // the language of this run (a locale code); empty: the usual choice
    std::optional<int> layout;  // --layout: the on-screen layout of this run (ControlLayout values)
    // The playtest harness: --games N plays N headless games of at most `minutes` each, per
    // policy, without heart offers. Without --games one policy serves the bot's session.
    std::vector<std::string> policies;
    std::optional<int> games;
    std::string replay;  // --replay: the file of a recorded game to play back
    std::string record;  // --record: where a headless script run writes its replay
};

// The value of --layout ("row" or "stick") as a ControlLayout value; throws
// engine::ArgumentException with a one-line message for anything else.
int ParseLayoutOption(std::string_view value);

// Throws engine::ArgumentException with a one-line message for an unknown option, a bad
// value or options that do not go together.
DriverOptions ParseDriverOptions(int argc, const char* const* argv);

// Parses the command line for main: returns -1 to go on with `options`, or the exit status
// after printing the help or version to `out` (0), or the problem and the usage to `err` (2).
int ParseCommandLine(int argc, const char* const* argv, DriverOptions& options, std::ostream& out,
                     std::ostream& err);

// Whether the command line asks for the driver (a headless script run or the bot) rather
// than the desktop entry point's own modes (the window, the --frames summary run).
bool WantsDriver(int argc, const char* const* argv);
bool WantsDriver(const DriverOptions& options);

// The usage text printed with an option error.
const char* DriverUsage();
// The full help: the usage and every option with its description.
std::string DriverHelp();

// The game's version ("1.0.0").
const char* GameVersion();

}  // namespace game::driver
