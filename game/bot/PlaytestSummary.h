#pragma once
// The figures of a playtest: how one policy fared over a number of games.
#include <ostream>
#include <string>
#include <vector>

namespace game::bot {

struct PlaytestGame {
    unsigned seed = 0;
    int topLevel = 0;  // highest level made
    int drops = 0;
    int piecesLost = 0;
    int merges = 0;
    double seconds = 0;  // unscaled game time from the start to the end (or the time limit)
    bool ended = false;  // over (game over or a true ending) before the time limit
};

struct PlaytestSummary {
    std::string policy;
    std::vector<PlaytestGame> games;

    double MedianTopLevel() const;
    double LossPerDrop() const;  // pieces lost over drops; 0 without drops
    double MedianGameSeconds() const;
    double MergesPerMinute() const;

    // A few readable lines, then one JSON object on the last line.
    void Print(std::ostream& out, double minutes) const;
    std::string Json() const;
};

}  // namespace game::bot
