#pragma once
// The replays kept beside the stored preferences, in `replays/`: the best game of each mode
// (best_normalMode, best_hardMode), ranked as the records rank games, and the last ten games,
// older ones removed. Every file is replaced whole; the best is decided under its file's lock,
// so two windows on one folder keep the better of their games.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/replay/ReplayFile.h"

namespace game::replay {

class ReplayStore {
public:
    static constexpr size_t kLastKept = 10;
    static constexpr const char* kFolderName = "replays";
    static constexpr const char* kExtension = ".mbreplay";

    // `dir` empty: nothing is kept (no place for stored data is known).
    explicit ReplayStore(std::filesystem::path dir);
    // The folder beside the stored preferences; empty when they have no place.
    static std::filesystem::path DefaultDirectory();

    // Keeps the finished game `bytes` (whose header is `header`) as the newest of the last
    // games and, when it ranks above the best of its mode (or there is none), as the best.
    // The failure, empty when kept.
    std::string Keep(const std::string& bytes, const ReplayHeader& header);

    // The best game's file of a mode; none when there is none.
    std::optional<std::filesystem::path> Best(bool hardMode) const;
    // The last games' files, the newest first.
    std::vector<std::filesystem::path> Last() const;

    // Whether a game that ended as `candidate` ranks above one that ended as `best`.
    static bool Beats(const ReplayHeader& candidate, const ReplayHeader& best);
    static std::string BestName(bool hardMode);

    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace game::replay
