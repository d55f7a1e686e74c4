#include "services/LocalAchievementService.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

namespace services {

namespace fs = std::filesystem;

LocalAchievementService::LocalAchievementService(fs::path file) : file_("Achievements", std::move(file)) {
    if (file_.path().empty()) return;
    file_.Load([this](const std::string& text, std::string& reason) {
        if (!Parse(text, unlocked_, reason, file_.path().string())) return false;
        stored_ = unlocked_;
        return true;
    });
}

fs::path LocalAchievementService::DefaultFile() {
    fs::path prefs = engine::Preferences::FilePath();
    return prefs.empty() ? fs::path() : prefs.parent_path() / kFileName;
}

// {"unlocked": [names]}. Anything else is damaged; an entry that is not a name is dropped
// alone, with a warning naming it when `path` is given.
bool LocalAchievementService::Parse(const std::string& text, Names& names, std::string& reason,
                                    const std::string& path) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        reason = "not valid JSON";
        return false;
    }
    if (!doc.is_object() || !doc.contains("unlocked") || !doc.at("unlocked").is_array()) {
        reason = "no \"unlocked\" list";
        return false;
    }
    for (const auto& name : doc.at("unlocked")) {
        if (name.is_string() && !name.get_ref<const std::string&>().empty())
            names.insert(name.get<std::string>());
        else if (!path.empty())
            engine::Log::Warning(
                fmt::format("Achievements: the entry {} in {} is not a name; it is dropped", name.dump(), path));
    }
    return true;
}

// Names are kept as the file keeps them: valid UTF-8.
bool LocalAchievementService::GetAchievement(std::string_view name) const {
    return unlocked_.find(engine::ValidUtf8(name)) != unlocked_.end();
}

bool LocalAchievementService::SetAchievement(std::string_view name) {
    if (name.empty()) return false;
    unlocked_.emplace(engine::ValidUtf8(name));
    return true;
}

bool LocalAchievementService::StoreStats() {
    if (unlocked_ == stored_) return true;
    if (file_.path().empty()) {
        stored_ = unlocked_;  // no place to keep them: this run's memory is all there is
        return true;
    }
    // Another game on this data directory may have stored its own unlocks since: the file's
    // set is read again under the lock and this run's unlocks are added to it.
    const bool stored = file_.Store(
        [this](const std::string& text, std::string& reason) {
            Names onDisk;
            if (!Parse(text, onDisk, reason, {})) return false;
            unlocked_.merge(onDisk);
            return true;
        },
        [this] {
            nlohmann::json doc = {{"unlocked", nlohmann::json::array()}};
            for (const std::string& name : unlocked_) doc["unlocked"].push_back(name);
            return engine::DumpJson(doc, 2) + "\n";
        });
    if (!stored) return false;
    stored_ = unlocked_;
    ++storeCount_;
    return true;
}

}  // namespace services
