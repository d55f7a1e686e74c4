#pragma once
// The playtest harness: each policy plays a number of headless games of at most a number of
// minutes, declining every heart offer, and the figures of each policy are printed.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "game/bot/PlaytestSummary.h"

namespace game::bot {

struct PlaytestOptions {
    std::vector<std::string> policies{"careful"};
    int games = 1;
    double minutes = 15;  // the most a game lasts, unscaled game time
    uint32_t seed = 1;    // game k (from 0) is seeded with seed + k
    // Where the games keep their preferences; empty: a fresh temporary folder, removed at
    // the end, so a playtest leaves the player's own records alone.
    std::filesystem::path dataDir;
    // The headless screen of every game, pixels.
    int width = 720;
    int height = 1280;
};

// One game of `policy` with the given seed: a fresh launch (its own engine services) keeping
// its preferences in `dataDir`.
PlaytestGame PlayOneGame(const std::string& policy, uint32_t seed, double minutes,
                         const std::filesystem::path& dataDir, int width = 720, int height = 1280);

// Plays every policy's games, printing each summary to `out` as it is done; returns the
// exit status (2 for an unknown policy).
int RunPlaytest(const PlaytestOptions& options, std::ostream& out);

}  // namespace game::bot
