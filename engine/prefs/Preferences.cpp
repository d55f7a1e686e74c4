#include "engine/prefs/Preferences.h"

#include "engine/core/EngineServices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

struct PrefsState {
    fs::path directoryOverride;
    bool loaded = false;
    std::map<std::string, int, std::less<>> values;
    // False when writing would destroy a file we could not move aside, or no place is known.
    bool writable = true;
    bool writeErrorLogged = false;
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

std::string ErrnoText(int err) {
    return std::strerror(err);
}

// Reads the whole file. nullopt with `error` set when it cannot be read.
std::optional<std::string> ReadFile(const fs::path& path, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

// Parses the stored object of integers; nullopt with `error` set when the content is damaged.
std::optional<std::map<std::string, int, std::less<>>> Parse(const std::string& text, std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, int, std::less<>> values;
    for (auto& [key, value] : doc.items()) {
        bool fits = value.is_number_integer() &&
                    (value.is_number_unsigned()
                         ? value.get<unsigned long long>() <= INT_MAX
                         : value.get<long long>() >= INT_MIN && value.get<long long>() <= INT_MAX);
        if (!fits) {
            error = fmt::format("the value of \"{}\" is not a 32-bit integer", key);
            return std::nullopt;
        }
        values.emplace(key, value.get<int>());
    }
    return values;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Renames a damaged file to a name no earlier damaged file holds, so none is overwritten.
void MoveAside(PrefsState& s, const fs::path& path, const std::string& reason) {
    std::string base = path.string() + ".corrupt-" + Timestamp();
    fs::path target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)) && n < 1000; ++n)
        target = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) == 0) {
        Log::Warning(fmt::format(
            "Preferences: {} could not be read ({}); moved it to {} and starting with no stored values",
            path.string(), reason, target.string()));
        return;
    }
    int err = errno;
    s.writable = false;
    Log::Warning(
        fmt::format("Preferences: {} could not be read ({}) nor moved aside ({}); it is left in place and "
                    "values are kept in memory only",
                    path.string(), reason, ErrnoText(err)));
}

void EnsureLoaded() {
    PrefsState& s = State();
    if (s.loaded) return;
    s.loaded = true;
    s.values.clear();
    s.writable = true;
    fs::path path = Preferences::FilePath();
    if (path.empty()) {
        s.writable = false;
        Log::Error(
            "Preferences: no user data directory is known (HOME is not set); values are kept in memory only");
        return;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return;  // nothing stored yet
        MoveAside(s, path, ErrnoText(errno));
        return;
    }
    std::string error;
    std::optional<std::string> text = S_ISREG(info.st_mode) ? ReadFile(path, error) : std::nullopt;
    if (!S_ISREG(info.st_mode)) error = "not a regular file";
    if (!text) {
        MoveAside(s, path, error);
        return;
    }
    auto values = Parse(*text, error);
    if (!values) {
        MoveAside(s, path, error);
        return;
    }
    s.values = std::move(*values);
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Temporary file in the same directory, flushed to disk, then renamed over the old file:
// a reader sees either the old values or the new ones, never a partial file.
void Save() {
    PrefsState& s = State();
    if (!s.writable) return;
    fs::path path = Preferences::FilePath();
    fs::path dir = path.parent_path();
    fs::path temp = path;
    temp += ".tmp";

    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : s.values) doc[key] = value;
    std::string text = doc.dump(2) + "\n";

    std::string failure;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        failure = ec.message();
    } else {
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            failure = ErrnoText(errno);
        } else {
            bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
            int err = errno;
            if (::close(fd) != 0 && ok) {
                ok = false;
                err = errno;
            }
            if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
                ok = false;
                err = errno;
            }
            if (!ok) {
                failure = ErrnoText(err);
                ::unlink(temp.c_str());
            }
        }
    }
    if (failure.empty()) {
        // Makes the rename itself durable; a failure here loses nothing already written.
        int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
#ifdef __EMSCRIPTEN__
        // In the browser the folder is the page's storage in memory: copy it out now (the
        // page defines the copy; without a page nothing is kept across loads anyway).
        EM_ASM(if (Module["mbSyncStorage"]) Module["mbSyncStorage"]());
#endif
        return;
    }
    if (!s.writeErrorLogged) {
        s.writeErrorLogged = true;
        Log::Error(fmt::format("Preferences: cannot write {} ({}); values are kept in memory only",
                               path.string(), failure));
    }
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
    EnsureLoaded();
    auto& values = State().values;
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
    Save();
}

void Preferences::DeleteKey(std::string_view key) {
    EnsureLoaded();
    auto& values = State().values;
    auto it = values.find(key);
    if (it == values.end()) return;
    values.erase(it);
    Save();
}

void Preferences::DeleteAll() {
    EnsureLoaded();
    State().values.clear();
    Save();
}

std::vector<std::string> Preferences::Keys() {
    EnsureLoaded();
    std::vector<std::string> keys;
    for (auto& entry : State().values) keys.push_back(entry.first);
    return keys;
}

void Preferences::SetDataDirectory(const fs::path& dir) {
    PrefsState& s = State();
    s.directoryOverride = dir;
    s.writeErrorLogged = false;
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
