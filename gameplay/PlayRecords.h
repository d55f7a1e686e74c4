#pragma once
// The player's records of one mode, kept in the stored preferences: the best emotion
// reached (top level), the games finished, the heads fixed and the shortest game time to
// the top level. Each finished game is merged into what is stored, never written over it.
// Values read back from a damaged or hand-edited file are checked, and one out of range
// counts as not set.
#include <string>
#include <string_view>

#include "gameplay/GameManager.h"

namespace game {

struct ModeRecord {
    int bestLevel = -1;     // highest level reached in a finished game; -1: no game yet
    int games = 0;          // games finished (game over or a fixed head)
    int trueEndings = 0;    // heads fixed
    int fastestTopMs = -1;  // shortest game time from the start to the top level, ms; -1: never

    bool operator==(const ModeRecord&) const = default;
};

class PlayRecords {
public:
    static constexpr int kTopLevel = GameManager::kLevelCount - 1;

    static ModeRecord Load(bool hardMode);
    // Folds one finished game (as Apply does) into the stored record of its mode, merged with
    // what the file holds when it is written: the games of another process on the same data
    // directory count too, the best is the higher one and the fastest the shorter. True when
    // the game moved the record.
    static bool Record(bool hardMode, int topLevel, int topMs, bool headFixed);
    // Folds one finished game into `record`: `topLevel` reached, `topMs` the game time to the
    // top level (negative: not reached), `headFixed` for a true ending. True when the record
    // moved: a first result, a higher best level or a shorter time to the top.
    static bool Apply(ModeRecord& record, int topLevel, int topMs, bool headFixed);

    // The preference key of a field ("BestLevel", "Games", "TrueEndings", "FastestTopMs").
    static std::string Key(bool hardMode, std::string_view field);
};

}  // namespace game
