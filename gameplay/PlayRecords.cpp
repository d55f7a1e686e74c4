/*
 * Keeps each mode's record as four integer preferences and merges finished games into it. A caller
 * runs Load, Apply and Save in that order: Load swaps out-of-range values for the field's unset
 * value, Apply changes only the struct, and Save writes it back.
 */
#include "gameplay/PlayRecords.h"

#include <algorithm>
#include <limits>

#include "engine/prefs/Preferences.h"

namespace game {

namespace {

using engine::Preferences;

int Read(const std::string& key, int fallback, int low, int high) {
    if (!Preferences::HasKey(key)) return fallback;
    const int v = Preferences::GetInt(key, fallback);
    return v < low || v > high ? fallback : v;
}

// An unset value is stored as a missing key, which Read turns back into its fallback. The unset
// values in Save must therefore match the fallbacks in Load.
void Write(const std::string& key, int value, int unset) {
    if (value == unset) {
        if (Preferences::HasKey(key)) Preferences::DeleteKey(key);
        return;
    }
    if (!Preferences::HasKey(key) || Preferences::GetInt(key) != value) Preferences::SetInt(key, value);
}

// Stops at the largest int: signed overflow is undefined, and a negative count would be read back
// as 0.
int Increment(int v) {
    return v == std::numeric_limits<int>::max() ? v : v + 1;
}

}  // namespace

std::string PlayRecords::Key(bool hardMode, std::string_view field) {
    // Key(true, "Games") gives "RecordGames_hardMode". Changing this format would leave existing
    // records unread.
    return "Record" + std::string(field) + (hardMode ? "_hardMode" : "_normalMode");
}

ModeRecord PlayRecords::Load(bool hardMode) {
    constexpr int kMax = std::numeric_limits<int>::max();
    ModeRecord r;
    r.bestLevel = Read(Key(hardMode, "BestLevel"), -1, 0, kTopLevel);
    r.games = Read(Key(hardMode, "Games"), 0, 0, kMax);
    r.trueEndings = Read(Key(hardMode, "TrueEndings"), 0, 0, kMax);
    r.fastestTopMs = Read(Key(hardMode, "FastestTopMs"), -1, 1, kMax);
    return r;
}

void PlayRecords::Save(bool hardMode, const ModeRecord& r) {
    Write(Key(hardMode, "BestLevel"), r.bestLevel, -1);
    Write(Key(hardMode, "Games"), r.games, 0);
    Write(Key(hardMode, "TrueEndings"), r.trueEndings, 0);
    Write(Key(hardMode, "FastestTopMs"), r.fastestTopMs, -1);
}

bool PlayRecords::Apply(ModeRecord& r, int topLevel, int topMs, bool headFixed) {
    // A finished game counts as level 0 at least, so the first one beats the initial -1 and moves
    // the record.
    topLevel = std::clamp(topLevel, 0, kTopLevel);
    bool moved = false;
    r.games = Increment(r.games);
    if (headFixed) r.trueEndings = Increment(r.trueEndings);
    if (topLevel > r.bestLevel) {
        r.bestLevel = topLevel;
        moved = true;
    }
    // A negative fastest time means none yet, so any positive time wins; an equal time does not
    // move the record.
    if (topMs > 0 && (r.fastestTopMs < 0 || topMs < r.fastestTopMs)) {
        r.fastestTopMs = topMs;
        moved = true;
    }
    return moved;
}

}  // namespace game
