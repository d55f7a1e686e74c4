#pragma once
// The command line of a driven run: headless scripts and the autoplay bot.
#include <cstdint>
#include <optional>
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
    std::string lang;               // the language of this run (a locale code); empty: the usual choice
    std::optional<int> layout;      // --layout: the on-screen layout of this run (ControlLayout values)
    // The playtest harness: --games N plays N headless games of at most `minutes` each, per
    // policy, without heart offers. Without --games one policy serves the bot's session.
    std::vector<std::string> policies;
    std::optional<int> games;
};

// The value of --layout ("row" or "stick") as a ControlLayout value; throws
// engine::ArgumentException with a one-line message for anything else.
int ParseLayoutOption(std::string_view value);

// Throws engine::ArgumentException with a one-line message for an unknown option or a
// bad value. Options the desktop entry point reads itself (--frames, --screenshot) are
// refused here: they belong to its own headless summary run.
DriverOptions ParseDriverOptions(int argc, const char* const* argv);

// Whether the command line asks for the driver (a headless script run or the bot) rather
// than the desktop entry point's own modes.
bool WantsDriver(int argc, const char* const* argv);

// The usage text printed with an option error.
const char* DriverUsage();

}  // namespace game::driver
