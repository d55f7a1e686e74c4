#pragma once
// Achievements kept on this machine, in a small JSON file in the game's data directory
// (beside the stored preferences), so they survive a relaunch. The file is kept as every
// stored file is (engine::StoredFile): several games may share the directory, so each store
// merges this run's unlocks into what the file holds under its lock, and an unlock is never
// lost; a damaged file is moved aside and the service starts with nothing unlocked; one
// that cannot be read is left alone and the unlocks of the run stay in memory.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "engine/prefs/StoredFile.h"
#include "services/AchievementService.h"

namespace services {

class LocalAchievementService final : public AchievementService {
public:
    static constexpr const char* kFileName = "achievements.json";

    // `file` empty: kept in memory only (no data directory is known).
    explicit LocalAchievementService(std::filesystem::path file);
    // The file in the preferences' data directory; empty when there is none.
    static std::filesystem::path DefaultFile();

    bool IsInitialized() const override { return true; }
    bool GetAchievement(std::string_view name) const override;
    bool SetAchievement(std::string_view name) override;
    bool StoreStats() override;

    const std::filesystem::path& file() const { return file_.path(); }
    // Writes of the file so far (tests: an unchanged set is not written again).
    int storeCount() const { return storeCount_; }

private:
    using Names = std::set<std::string, std::less<>>;
    static bool Parse(const std::string& text, Names& names, std::string& reason, const std::string& path);

    engine::StoredFile file_;
    Names unlocked_;
    Names stored_;  // what the file held after this run's last load or store
    int storeCount_ = 0;
};

}  // namespace services
