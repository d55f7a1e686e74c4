/*
 * Reads, merges and writes the record of each mode as integer preferences. Load and Record share
 * Parse, which fetches values through a lookup: from the preferences directly, or from the map
 * that Update hands out. Record parses, applies the game and writes back inside one Update
 * callback, so the merge starts from the values it is about to replace.
 */
#include "gameplay/PlayRecords.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

#include "engine/prefs/Preferences.h"

namespace game {

namespace {

using engine::Preferences;

// A stored value: nullopt when the key is not stored.
using Lookup = std::function<std::optional<int>(const std::string& key)>;

// Both bounds are included, and a value outside them counts as missing: a stored FastestTopMs of 0
// is below 1 and reads as -1.
int Read(const Lookup& lookup, const std::string& key, int fallback, int low, int high) {
    const std::optional<int> v = lookup(key);
    return !v || *v < low || *v > high ? fallback : *v;
}

// An unset field is kept as an absent key, so this also clears a stored value that Parse rejected
// as out of range.
void Write(Preferences::Values& values, const std::string& key, int value, int unset) {
    if (value == unset)
        values.erase(key);
    else
        values.insert_or_assign(key, value);
}

ModeRecord Parse(const Lookup& lookup, bool hardMode) {
    constexpr int kMax = std::numeric_limits<int>::max();
    ModeRecord r;
    r.bestLevel = Read(lookup, PlayRecords::Key(hardMode, "BestLevel"), -1, 0, PlayRecords::kTopLevel);
    r.games = Read(lookup, PlayRecords::Key(hardMode, "Games"), 0, 0, kMax);
    r.trueEndings = Read(lookup, PlayRecords::Key(hardMode, "TrueEndings"), 0, 0, kMax);
    r.fastestTopMs = Read(lookup, PlayRecords::Key(hardMode, "FastestTopMs"), -1, 1, kMax);
    return r;
}

void ToValues(Preferences::Values& values, bool hardMode, const ModeRecord& r) {
    Write(values, PlayRecords::Key(hardMode, "BestLevel"), r.bestLevel, -1);
    Write(values, PlayRecords::Key(hardMode, "Games"), r.games, 0);
    Write(values, PlayRecords::Key(hardMode, "TrueEndings"), r.trueEndings, 0);
    Write(values, PlayRecords::Key(hardMode, "FastestTopMs"), r.fastestTopMs, -1);
}

// Stays at the largest int, where adding 1 would be signed overflow.
int Increment(int v) {
    return v == std::numeric_limits<int>::max() ? v : v + 1;
}

}  // namespace

// "Games" in hard mode gives "RecordGames_hardMode". Changing this pattern would leave records
// already stored under the old keys unread.
std::string PlayRecords::Key(bool hardMode, std::string_view field) {
    return "Record" + std::string(field) + (hardMode ? "_hardMode" : "_normalMode");
}

ModeRecord PlayRecords::Load(bool hardMode) {
    return Parse(
        [](const std::string& key) {
            return Preferences::HasKey(key) ? std::optional<int>(Preferences::GetInt(key)) : std::nullopt;
        },
        hardMode);
}

bool PlayRecords::Record(bool hardMode, int topLevel, int topMs, bool headFixed) {
    // Folded into the record as stored at this moment: another game on the same data
    // directory may have finished since this one read it.
    bool moved = false;
    Preferences::Update([&](Preferences::Values& values) {
        ModeRecord r = Parse(
            [&values](const std::string& key) {
                auto it = values.find(key);
                return it == values.end() ? std::nullopt : std::optional<int>(it->second);
            },
            hardMode);
        moved = Apply(r, topLevel, topMs, headFixed);
        ToValues(values, hardMode, r);
    });
    return moved;
}

// The two counters grow without counting as a move. With bestLevel at -1, even a first game that
// ends at level 0 moves the record.
bool PlayRecords::Apply(ModeRecord& r, int topLevel, int topMs, bool headFixed) {
    topLevel = std::clamp(topLevel, 0, kTopLevel);
    bool moved = false;
    r.games = Increment(r.games);
    if (headFixed) r.trueEndings = Increment(r.trueEndings);
    if (topLevel > r.bestLevel) {
        r.bestLevel = topLevel;
        moved = true;
    }
    // An equal time does not move the record: against 90000, 89999 does and 90000 does not.
    if (topMs > 0 && (r.fastestTopMs < 0 || topMs < r.fastestTopMs)) {
        r.fastestTopMs = topMs;
        moved = true;
    }
    return moved;
}

}  // namespace game
