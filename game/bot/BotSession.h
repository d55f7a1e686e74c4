#pragma once
// A run of the game played by the autoplay player: headless for a number of minutes of game
// time, or in the window until it closes (or the minutes are up). Ends with a summary.
#include <cstdint>
#include <optional>
#include <string>
#include <ostream>
#include <string>

namespace game::bot {

struct BotSessionOptions {
    bool headless = true;
    std::optional<double> minutes;  // unscaled game time; required headless
    std::string locale;             // the language of the run (--lang); empty: the usual choice
    std::optional<int> controlLayout;  // the on-screen layout shown (--layout)
    std::string policy = "careful";
    uint32_t seed = 1;  // the random policy's draws
};

// Plays and prints the summary to `out`; returns the exit status.
int RunBotSession(const BotSessionOptions& options, std::ostream& out);

}  // namespace game::bot
