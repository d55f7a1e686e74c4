/*
 * Turns argv into a DriverOptions, or into help, version or error text with an exit status.
 * AddOptions binds the options to fields and checks each value alone; CheckCombinations then
 * checks the filled struct as a whole, so a rule between two options belongs there. Both report
 * through Refuse as a CLI11 ParseError, which ParseDriverOptions rethrows as
 * engine::ArgumentException and ParseCommandLine prints. MakeParser serves both the parse and
 * DriverHelp, so the option list in the help follows the parser. The two WantsDriver overloads
 * choose between the driver and the entry point's own modes, one from parsed options and one from
 * raw arguments.
 */
#include "game/driver/DriverOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>

#include <CLI/CLI.hpp>

#include "engine/core/Exceptions.h"
#include "game/GameApp.h"
#include "game/bot/Policy.h"
#include "game/driver/DriverCommands.h"
#include "input/game/ControlLayout.h"

#ifndef MB_VERSION
#define MB_VERSION "0.0.0"
#endif

namespace game::driver {

namespace {

// WxH with both sides in 1..16384: the offscreen surface of a screenshot is allocated
// at this size.
bool ParseSize(std::string_view text, int& w, int& h) {
    // Splits at the first x: 720x1280 gives 720 and 1280. A second x stays in the right half,
    // where ParseNumber refuses it because the whole text must be a number.
    size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    // An empty half, as in 720x, fails here. A minus sign is valid for int, so -5x10 gets past
    // this line and is stopped by the range check below. `w` may already be written when the
    // result is false, so a caller must not use it then.
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    return w >= 1 && h >= 1 && w <= 16384 && h <= 16384;
}

// The type matters: ValidationError is a CLI::ParseError, the family that ParseDriverOptions and
// ParseCommandLine catch. A callback that threw something else would pass through both.
[[noreturn]] void Refuse(const std::string& message) {
    throw CLI::ValidationError(message);
}

// An option taking one value, read by `read` (which refuses a bad value with Refuse).
CLI::Option* Value(CLI::App& app, const char* name, const char* valueName, const char* help,
                   std::function<void(const std::string&)> read) {
    // The value arrives as plain text, so conversion and error wording stay with `read` rather
    // than CLI11. The callbacks in AddOptions capture the options struct by reference, so that
    // struct must outlive the parse.
    return app.add_option_function<std::string>(name, std::move(read), help)->type_name(valueName);
}

// Every option of every mode, one line each. A new option is one more line here (and its
// field in DriverOptions); the combinations mode by mode are checked in CheckCombinations.
void AddOptions(CLI::App& app, DriverOptions& o) {
    app.add_flag("--headless", o.headless, "run without a window, reading commands (see the README)");
    Value(app, "--seed", "N", "seed the game's random source", [&o](const std::string& v) {
        uint32_t seed = 0;
        if (!ParseNumber(std::string_view(v), seed))
            Refuse("--seed wants a whole number from 0 to 4294967295, not '" + v + "'");
        o.seed = seed;
    });
    Value(app, "--data-dir", "DIR", "keep the stored preferences in DIR", [&o](const std::string& v) {
        if (v.empty()) Refuse("--data-dir wants a directory");
        o.dataDir = v;
    });
    Value(app, "--size", "WxH", "the headless screen in pixels (default 720x1280)",
          [&o](const std::string& v) {
              if (!ParseSize(v, o.width, o.height))
                  Refuse("--size wants WxH in pixels (1 to 16384 each), not '" + v + "'");
          });
    app.add_flag("--play", o.play, "start the first normal-mode game on the first frame");
    Value(app, "--script", "FILE", "read the commands from FILE instead of standard input",
          [&o](const std::string& v) {
              if (v.empty()) Refuse("--script wants a file");
              o.script = v;
          });
    app.add_flag("--strict", o.strict, "stop at the first malformed line with status 2");
    app.add_flag("--bot", o.bot, "let the autoplay bot play");
    Value(app, "--minutes", "M", "game time the bot plays headless", [&o](const std::string& v) {
        double m = 0;
        if (!ParseNumber(std::string_view(v), m) || !std::isfinite(m) || m <= 0)
            Refuse("--minutes wants a positive number, not '" + v + "'");
        o.minutes = m;
    });
    app.add_flag_callback(
        "--fullscreen", [&o] { o.fullScreen = true; }, "open the window full screen");
    app.add_flag_callback(
        "--windowed", [&o] { o.fullScreen = false; }, "open the game in a window");
    Value(app, "--frames", "N", "headless: run N frames and print a summary", [&o](const std::string& v) {
        // The cap of the script's frames command: a run always ends.
        int n = 0;
        // kMaxFrames is 3600 * 60 = 216000, so 216000 passes and 216001 does not. 0 passes as
        // well, and because the field is an optional it still counts as given.
        if (!ParseNumber(std::string_view(v), n) || n < 0 || n > DriverCommands::kMaxFrames)
            Refuse("--frames wants a whole number of frames from 0 to " +
                   std::to_string(DriverCommands::kMaxFrames) + " (one hour of game time), not '" + v + "'");
        o.frames = n;
    });
    Value(app, "--screenshot", "FILE", "headless summary run: the last frame as PNG",
          [&o](const std::string& v) {
              if (v.empty()) Refuse("--screenshot wants a file");
              o.screenshot = v;
          });
    Value(app, "--lang", "CODE", "the language of this run (zh-Hans, zh-Hant, en, ja, ko), not stored",
          [&o](const std::string& v) {
              // CheckLanguageOption reports with the engine's exception; it is changed into
              // CLI11's here so that the parsers' handlers catch it. --layout does the same.
              try {
                  CheckLanguageOption(v);
              } catch (const engine::Exception& e) {
                  Refuse(e.Message());
              }
              o.lang = v;
          });
    Value(app, "--layout", "row|stick", "the on-screen layout of this run, not stored", [&o](const std::string& v) {
        try {
            o.layout = ParseLayoutOption(v);
        } catch (const engine::Exception& e) {
            Refuse(e.Message());
        }
    });
    Value(app, "--replay", "FILE", "play back a recorded game (with --headless: to its end, then the script)",
          [&o](const std::string& v) {
              if (v.empty()) Refuse("--replay wants a file");
              o.replay = v;
          });
    Value(app, "--record", "FILE", "headless script run: write its replay to FILE at the end",
          [&o](const std::string& v) {
              if (v.empty()) Refuse("--record wants a file");
              o.record = v;
          });
    // A list (careful,random) or the option repeated: the harness plays each in turn.
    app.add_option_function<std::vector<std::string>>(
           "--policy",
           [&o](const std::vector<std::string>& values) {
               for (const std::string& v : values)
                   for (size_t from = 0; from <= v.size();) {
                       // With no comma left, find gives npos and min turns it into the text's
                       // length, so `from` ends at size + 1 and the loop stops; npos + 1 would
                       // wrap to 0 and start over. For careful,random (14 characters) `from` goes
                       // 0, 8, 15. A trailing comma leaves `from` equal to the size, which still
                       // runs once and yields an empty name to refuse.
                       size_t comma = std::min(v.find(',', from), v.size());
                       std::string name = v.substr(from, comma - from);
                       const auto& names = bot::Policy::Names();
                       if (std::find(names.begin(), names.end(), name) == names.end())
                           Refuse("--policy wants careful or random, not '" + name + "'");
                       o.policies.push_back(name);
                       from = comma + 1;
                   }
           },
           "the bot's way of playing: careful (default) or random; a list for the playtest")
        ->type_name("careful|random[,...]")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    Value(app, "--games", "N", "playtest: N fresh headless games per policy, no heart offers",
          [&o](const std::string& v) {
              int games = 0;
              if (!ParseNumber(std::string_view(v), games) || games < 1 || games > 100000)
                  Refuse("--games wants a whole number from 1 to 100000, not '" + v + "'");
              o.games = games;
          });
}

void CheckCombinations(int argc, const char* const* argv, const DriverOptions& o) {
    // Both flags write the same field, so the struct cannot show that both were given; the
    // arguments themselves are searched instead, from 1 to pass over the program name.
    bool fullscreen = false, windowed = false;
    for (int i = 1; i < argc; ++i) {
        fullscreen |= std::string_view(argv[i]) == "--fullscreen";
        windowed |= std::string_view(argv[i]) == "--windowed";
    }
    if (fullscreen && windowed) Refuse("--fullscreen and --windowed exclude each other");
    // Tests whether the optional holds a value, not what it holds: --windowed stores false and is
    // refused with --headless just the same.
    if (o.fullScreen && o.headless) Refuse("--fullscreen and --windowed are for the window, not --headless");
    if (o.minutes && !o.bot) Refuse("--minutes goes with --bot");
    if (o.bot && !o.script.empty()) Refuse("--bot plays by itself; it takes no --script");
    if (o.bot && o.headless && !o.minutes) Refuse("--bot --headless needs --minutes M");
    // --headless --frames 60 is a summary run, so this is false; adding --play, --strict or
    // --script makes it true, and the next two checks refuse the mix.
    const bool driver = WantsDriver(o);
    if (o.frames && driver)
        Refuse("--frames belongs to the headless summary run; scripts use the frames command");
    if (!o.screenshot.empty() && driver)
        Refuse("--screenshot belongs to the headless summary run; scripts use the screenshot command");
    if ((o.frames || !o.screenshot.empty()) && !o.headless)
        Refuse("--frames and --screenshot belong to the headless summary run (--headless)");
    if (!o.policies.empty() && !o.bot) Refuse("--policy goes with --bot");
    // RunDriver reads the minutes without testing them when games is set; this check is what makes
    // that valid.
    if (o.games && !(o.bot && o.headless && o.minutes)) Refuse("--games goes with --bot --headless --minutes M");
    if (!o.replay.empty() && (o.bot || o.play || !o.record.empty()))
        Refuse("--replay plays the recorded game; it takes no --bot, --play or --record");
    if (!o.record.empty() && (o.bot || !o.headless)) Refuse("--record goes with a --headless script run");
    // Counts entries, not distinct names: careful,careful is two and needs --games as well.
    if (!o.games && o.policies.size() > 1) Refuse("--bot plays one policy; several need --games N");
}

// The parser of every mode, filling `o`. --help and --version end the parse where CLI11
// reads them, before any value is checked: they answer whatever else the line holds.
void MakeParser(CLI::App& app, DriverOptions& o) {
    // CLI11's own help flag is only seen once the whole line is read; this one takes its
    // place at the head of the list.
    app.set_help_flag();
    app.add_flag_callback(
           "-h,--help", [] { throw CLI::CallForHelp(); }, "Print this help message and exit")
        ->trigger_on_parse();
    AddOptions(app, o);
    app.set_version_flag("--version", MB_VERSION, "print the version and exit")->trigger_on_parse();
}

// Parses into `o`; CLI11's exceptions carry the problem (and --help, --version).
void Parse(int argc, const char* const* argv, DriverOptions& o) {
    CLI::App app;
    MakeParser(app, o);
    app.parse(argc, argv);
    CheckCombinations(argc, argv, o);
}

}  // namespace

int ParseLayoutOption(std::string_view value) {
    if (std::optional<int> layout = ControlLayout::FromName(value)) return *layout;
    throw engine::ArgumentException("--layout wants row or stick, not '" + std::string(value) + "'");
}

const char* GameVersion() {
    return MB_VERSION;
}

const char* DriverUsage() {
    // Written by hand, unlike the option list of DriverHelp: a new option has to be added here as
    // well to show in the usage.
    return "usage: melonbowl --headless [--seed N] [--data-dir DIR] [--size WxH] [--play] [--script FILE] "
           "[--strict] [--lang zh-Hans|zh-Hant|en|ja|ko] [--layout row|stick]\n"
           "       melonbowl --bot [--headless --minutes M] [--policy careful|random] [--seed N] "
           "[--data-dir DIR] [--size WxH] [--lang CODE] [--layout row|stick]\n"
           "       melonbowl --bot --headless --games N --minutes M [--policy careful|random[,...]] [--seed S]\n"
           "       melonbowl [--data-dir DIR] [--seed N] [--fullscreen | --windowed] [--lang CODE] "
           "[--layout row|stick]\n"
           "       melonbowl --headless --frames N [--screenshot FILE]\n"
           "       melonbowl --replay FILE [--headless [--script FILE]]\n"
           "       melonbowl --help | --version";
}

std::string DriverHelp() {
    DriverOptions scratch;
    CLI::App app("Melon Bowl, a casual physics game.", "melonbowl");
    MakeParser(app, scratch);
    return std::string(DriverUsage()) + "\n\n" + app.help();
}

DriverOptions ParseDriverOptions(int argc, const char* const* argv) {
    DriverOptions o;
    try {
        Parse(argc, argv, o);
    } catch (const CLI::ParseError& e) {
        // CLI11's help and version calls derive from ParseError as well, so --help also ends up as
        // an ArgumentException here; only ParseCommandLine answers it.
        throw engine::ArgumentException(e.what());
    }
    return o;
}

int ParseCommandLine(int argc, const char* const* argv, DriverOptions& options, std::ostream& out,
                     std::ostream& err) {
    // A separate struct, so that `options` is changed only when the whole line was accepted.
    DriverOptions parsed;
    try {
        // CallForHelp and CallForVersion are themselves ParseErrors, so their handlers must stand
        // before the general one, or --help would print as an error with status 2.
        Parse(argc, argv, parsed);
    } catch (const CLI::CallForHelp&) {
        out << DriverHelp();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        out << "melonbowl " << e.what() << '\n';
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "melonbowl: " << e.what() << '\n' << DriverUsage() << '\n';
        return 2;
    }
    options = std::move(parsed);
    return -1;
}

bool WantsDriver(const DriverOptions& o) {
    const bool ownMode = o.frames.has_value() || !o.screenshot.empty();
    // A driver option decides by itself; --headless does so only without --frames or --screenshot.
    // --headless alone therefore gives true.
    return !o.script.empty() || o.play || o.bot || o.strict || (o.headless && !ownMode);
}

// Looks at the raw words without parsing or checking values, so it can be asked before the parse
// and does not throw on a bad line.
bool WantsDriver(int argc, const char* const* argv) {
    bool headless = false, driver = false, ownMode = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--headless") headless = true;
        if (a == "--script" || a == "--play" || a == "--bot" || a == "--strict") driver = true;
        if (a == "--frames" || a == "--screenshot") ownMode = true;
    }
    return driver || (headless && !ownMode);
}

}  // namespace game::driver
