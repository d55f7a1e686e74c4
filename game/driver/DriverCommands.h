#pragma once
// The commands of a driven run, one line each. Malformed lines and commands that cannot be
// carried out throw engine::Exception with the problem; the caller adds the line number.
#include <charconv>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/bot/InputPoster.h"

namespace engine {
class KeyInput;
class Runtime;
}  // namespace engine

namespace game::driver {

// The whole text as one number (finite, for floating point); nothing else is a number to the
// driver's commands and options.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

class LogRecorder;
class StateWriter;

class DriverCommands {
public:
    enum class Outcome { Continue, Quit };

    // One line runs at most an hour of game time, so a run always ends; `frames` and
    // `seconds` share the cap (frames of 1/60 s).
    static constexpr float kMaxSeconds = 3600.0f;
    static constexpr int kMaxFrames = 3600 * 60;

    DriverCommands(engine::Runtime& runtime, std::ostream& out, std::ostream& err, LogRecorder& log,
                   StateWriter& state);

    // Where `key` commands go (the desktop keyboard producer); null: `key` reports an error.
    void SetKeyInput(engine::KeyInput* keys) { keys_ = keys; }

    // Runs one command line (already without comment). `lineNumber` only labels notes.
    Outcome Execute(std::string_view line, int lineNumber = 0);

    // The text of a host line with its two escapes resolved: `\n` line feed, `\r` carriage
    // return; every other character is kept as it is.
    static std::string UnescapeHostText(std::string_view text);

private:
    void Frames(std::string_view args);
    void Seconds(std::string_view args);
    void Post(std::string_view args);
    void Pointer(std::string_view args);
    void Key(std::string_view args);
    void Host(std::string_view text);
    void Reward(std::string_view args, int lineNumber);
    // The host reports the rewarded video of that id as ended without the reward.
    void NoReward(std::string_view args, int lineNumber);
    void Call(std::string_view args);
    void Log();

    engine::Runtime& runtime_;
    std::ostream& out_;
    std::ostream& err_;
    LogRecorder& log_;
    StateWriter& state_;
    engine::KeyInput* keys_ = nullptr;
    bot::InputPoster input_;
};

}  // namespace game::driver
