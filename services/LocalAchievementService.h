#pragma once
// Achievements kept on this machine, in a small JSON file in the game's data directory
// (beside the stored preferences), so they survive a relaunch. The file is written the way
// preferences are: a temporary file flushed to disk and renamed over the old one. A damaged
// file is moved aside and the service starts with nothing unlocked.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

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

    const std::filesystem::path& file() const { return file_; }
    // Writes of the file so far (tests: an unchanged set is not written again).
    int storeCount() const { return storeCount_; }

private:
    void Load();

    std::filesystem::path file_;
    std::set<std::string, std::less<>> unlocked_;
    std::set<std::string, std::less<>> stored_;
    int storeCount_ = 0;
    bool writeErrorLogged_ = false;
};

}  // namespace services
