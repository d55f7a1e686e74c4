#pragma once
// What the autoplay player counts while it plays.
#include <cstdint>
#include <vector>

namespace game::bot {

struct BotStats {
    int games = 0;                   // games started
    std::vector<int> highestLevels;  // per game, in order; the last may still be running
    int merges = 0;                  // merged pieces that appeared
    int piecesLost = 0;              // hearts lost to fallen pieces
    int drops = 0;
    int rewardsTaken = 0;
    int taps = 0;        // taps on the screens' buttons
    int namedCalls = 0;  // screens handled by calling their operation (no button found, or it did nothing)
};

}  // namespace game::bot
