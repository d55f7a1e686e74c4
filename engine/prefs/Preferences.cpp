#include "engine/prefs/Preferences.h"

#include "engine/core/EngineServices.h"
#include "engine/prefs/StoredFile.h"

#include <climits>
#include <cstdlib>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

struct PrefsState {
    fs::path directoryOverride;
    bool loaded = false;
    Preferences::Values values;
    std::optional<StoredFile> file;
};

PrefsState& State() {
    return EngineServices::Current().Get<PrefsState>();
}

fs::path DefaultDirectory() {
    // Relative XDG paths are invalid by the base-directory rules and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "melonbowl";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "melonbowl";
    return {};
}

fs::path Directory() {
    PrefsState& s = State();
    return s.directoryOverride.empty() ? DefaultDirectory() : s.directoryOverride;
}

bool FitsInt(const nlohmann::json& value) {
    if (!value.is_number_integer()) return false;
    if (value.is_number_unsigned()) return value.get<unsigned long long>() <= INT_MAX;
    const long long v = value.get<long long>();
    return v >= INT_MIN && v <= INT_MAX;
}

// Parses the stored object of integers into `values`. Only a file that is not an object is
// damaged: one value of another type (hand-edited, or written by another version) drops
// that value alone, named in a warning when `report` is set, and the others are kept.
bool Parse(const std::string& text, Preferences::Values& values, std::string& reason, bool report) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        reason = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        reason = "not a JSON object";
        return false;
    }
    values.clear();
    for (auto& [key, value] : doc.items()) {
        if (FitsInt(value)) {
            values.emplace(key, value.get<int>());
        } else if (report) {
            Log::Warning(fmt::format("Preferences: the value of \"{}\" in {} is not a 32-bit integer; it is "
                                     "dropped and the other values are kept",
                                     key, Preferences::FilePath().string()));
        }
    }
    return true;
}

void EnsureLoaded() {
    PrefsState& s = State();
    if (s.loaded) return;
    s.loaded = true;
    s.values.clear();
    fs::path path = Preferences::FilePath();
    s.file.emplace("Preferences", path);
    if (path.empty()) {
        Log::Error(
            "Preferences: no user data directory is known (HOME is not set); values are kept in memory only");
        return;
    }
    s.file->Load([&s](const std::string& text, std::string& reason) {
        Preferences::Values values;
        if (!Parse(text, values, reason, true)) return false;
        s.values = std::move(values);
        return true;
    });
}

// Applies `edit` in memory and stores it. Other processes may share the directory (two
// windows, a window and a headless run): under the file's lock it is read again, `edit`
// is applied to what it holds, and the result is written, so no process's values
// overwrite another's.
void Store(const std::function<void(Preferences::Values&)>& edit) {
    EnsureLoaded();
    PrefsState& s = State();
    edit(s.values);
    s.file->Store(
        [&s, &edit](const std::string& text, std::string& reason) {
            Preferences::Values stored;
            if (!Parse(text, stored, reason, false)) return false;
            edit(stored);
            s.values = std::move(stored);
            return true;
        },
        [&s] {
            nlohmann::json doc = nlohmann::json::object();
            for (auto& [key, value] : s.values) doc[key] = value;
            return DumpJson(doc, 2) + "\n";
        });
}

}  // namespace

bool Preferences::HasKey(std::string_view key) {
    EnsureLoaded();
    return State().values.find(key) != State().values.end();
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
    EnsureLoaded();
    auto& values = State().values;
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
}

void Preferences::SetInt(std::string_view key, int value) {
    Store([key = std::string(key), value](Values& values) { values.insert_or_assign(key, value); });
}

void Preferences::DeleteKey(std::string_view key) {
    Store([key](Values& values) {
        if (auto it = values.find(key); it != values.end()) values.erase(it);
    });
}

void Preferences::DeleteAll() {
    Store([](Values& values) { values.clear(); });
}

void Preferences::Update(const std::function<void(Values&)>& edit) {
    Store(edit);
}

std::vector<std::string> Preferences::Keys() {
    EnsureLoaded();
    std::vector<std::string> keys;
    for (auto& entry : State().values) keys.push_back(entry.first);
    return keys;
}

void Preferences::SetDataDirectory(const fs::path& dir) {
    State().directoryOverride = dir;
    Reload();
}

fs::path Preferences::FilePath() {
    fs::path dir = Directory();
    return dir.empty() ? fs::path{} : dir / kFileName;
}

void Preferences::Reload() {
    State().loaded = false;
    State().values.clear();
}

}  // namespace engine
