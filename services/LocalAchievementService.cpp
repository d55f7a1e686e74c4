#include "services/LocalAchievementService.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/Preferences.h"

namespace services {

namespace fs = std::filesystem;

namespace {

// The whole set replaces the old file at once: a reader sees the old set or the new one.
std::string WriteAtomically(const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return ec.message();
    return engine::ReplaceFileAtomically(path, text);
}

}  // namespace

LocalAchievementService::LocalAchievementService(fs::path file) : file_(std::move(file)) {
    Load();
}

fs::path LocalAchievementService::DefaultFile() {
    fs::path prefs = engine::Preferences::FilePath();
    return prefs.empty() ? fs::path() : prefs.parent_path() / kFileName;
}

void LocalAchievementService::Load() {
    if (file_.empty()) return;
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::ifstream in(file_);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    bool valid = !in.bad() && doc.is_object() && doc.contains("unlocked") && doc.at("unlocked").is_array();
    if (valid)
        for (const auto& name : doc.at("unlocked"))
            if (!name.is_string()) valid = false;
    if (!valid) {
        // Kept for whoever wants to look at it; the next store writes a fresh file.
        fs::path aside = file_;
        aside += ".corrupt";
        fs::rename(file_, aside, ec);
        engine::Log::Warning("Achievements: " + file_.string() + " could not be read; moved it to " +
                             aside.string() + " and starting with none unlocked");
        return;
    }
    for (const auto& name : doc.at("unlocked")) unlocked_.insert(name.get<std::string>());
    stored_ = unlocked_;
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
    if (file_.empty()) {
        stored_ = unlocked_;
        return true;
    }
    nlohmann::json doc = {{"unlocked", nlohmann::json::array()}};
    for (const std::string& name : unlocked_) doc["unlocked"].push_back(name);
    std::string failure = WriteAtomically(file_, engine::DumpJson(doc, 2) + "\n");
    if (!failure.empty()) {
        if (!writeErrorLogged_) {
            writeErrorLogged_ = true;
            engine::Log::Error("Achievements: cannot write " + file_.string() + " (" + failure +
                               "); they are kept for this session only");
        }
        return false;
    }
    stored_ = unlocked_;
    ++storeCount_;
    return true;
}

}  // namespace services
