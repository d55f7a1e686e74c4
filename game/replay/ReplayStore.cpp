/*
 * Keeps finished games as files in one folder, with their order and mode held in the file names
 * alone, so there is no index to maintain. Keep adds the game to the last games, trims them
 * through Last, then offers the same bytes to the mode's best file, where Beats decides. An empty
 * folder path turns lookups into empty results and Keep into a failure text.
 */
#include "game/replay/ReplayStore.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <string_view>
#include <cstdio>
#include <system_error>

#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/StoredFile.h"
#include "gameplay/PlayRecords.h"

namespace game::replay {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLastPrefix = "last-";

// Both prefix and extension must match; the best files lack the prefix, so trimming the last games
// cannot remove them.
bool IsLastGame(const fs::path& p) {
    const std::string name = p.filename().string();
    return name.rfind(kLastPrefix, 0) == 0 && p.extension() == ReplayStore::kExtension;
}

}  // namespace

ReplayStore::ReplayStore(fs::path dir) : dir_(std::move(dir)) {}

fs::path ReplayStore::DefaultDirectory() {
    const fs::path prefs = engine::Preferences::FilePath();
    return prefs.empty() ? fs::path() : prefs.parent_path() / kFolderName;
}

std::string ReplayStore::BestName(bool hardMode) {
    return std::string(hardMode ? "best_hardMode" : "best_normalMode") + kExtension;
}

bool ReplayStore::Beats(const ReplayHeader& candidate, const ReplayHeader& best) {
    // A negative level stands for no result: a candidate at level 0 or above beats it, another
    // negative one does not.
    if (best.topLevel < 0) return candidate.topLevel >= 0;
    // Rebuilds the record a single game would have left and applies the candidate to it, so the
    // ranking rule stays in PlayRecords. The record is thrown away afterwards.
    ModeRecord record;
    record.bestLevel = best.topLevel;
    record.games = 1;
    record.trueEndings = best.headFixed ? 1 : 0;
    record.fastestTopMs = best.topMs;
    return PlayRecords::Apply(record, candidate.topLevel, candidate.topMs, candidate.headFixed);
}

std::string ReplayStore::Keep(const std::string& bytes, const ReplayHeader& header) {
    if (dir_.empty()) return "no place for stored data is known";
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) return "cannot make " + dir_.string() + ": " + ec.message();

    // The last games: named by the time they ended (in ms, later than the newest kept), so
    // names sort oldest first and two games never share one.
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    // Last puts the newest first. If the clock was set back, say to 4000 with 5000 kept, the name
    // becomes 5001 and still sorts as newest. A name without a readable number leaves 0, and the
    // clock's time stands.
    if (std::vector<fs::path> kept = Last(); !kept.empty()) {
        const std::string newest = kept.front().stem().string().substr(std::string_view(kLastPrefix).size());
        long long newestMs = 0;
        std::from_chars(newest.data(), newest.data() + newest.size(), newestMs);
        ms = std::max(ms, newestMs + 1);
    }
    char name[64];
    // Padded with zeros to 13 digits because names are compared as text: unpadded, 999 would sort
    // after 1000.
    std::snprintf(name, sizeof name, "%s%013lld%s", kLastPrefix, ms, kExtension);
    std::string failure = engine::ReplaceFileAtomically(dir_ / name, bytes);
    std::vector<fs::path> last = Last();
    // Files from index kLastKept on are the oldest; with 11 present only index 10 goes. A failed
    // removal is not reported.
    for (size_t i = kLastKept; i < last.size(); ++i) fs::remove(last[i], ec);

    // The best of the mode, decided against what the file holds under its lock.
    engine::StoredFile best("Replays", dir_ / BestName(header.hardMode));
    // Starts as the new game and is swapped for the stored text when the new one does not rank
    // above it, so a tie keeps the older game.
    std::string kept = bytes;
    const bool stored = best.Store(
        [&](const std::string& text, std::string& reason) {
            try {
                if (!Beats(header, DecodeReplay(text).header)) kept = text;
                return true;
            } catch (const ReplayFormatError& e) {
                reason = e.what();
                return false;
            }
        },
        [&] { return kept; });
    // An earlier failure to write the last game is the one reported; the best is attempted either
    // way.
    if (!stored && failure.empty()) failure = "cannot store " + best.path().string();
    return failure;
}

std::optional<fs::path> ReplayStore::Best(bool hardMode) const {
    if (dir_.empty()) return std::nullopt;
    std::error_code ec;
    fs::path p = dir_ / BestName(hardMode);
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    return p;
}

std::vector<fs::path> ReplayStore::Last() const {
    std::vector<fs::path> out;
    std::error_code ec;
    if (dir_.empty() || !fs::is_directory(dir_, ec)) return out;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && IsLastGame(it->path())) out.push_back(it->path());
    std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) { return a.filename() > b.filename(); });
    return out;
}

}  // namespace game::replay
