#include "engine/prefs/Preferences.h"

#include "engine/core/EngineServices.h"
#include "engine/prefs/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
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
    std::map<std::string, int, std::less<>> values;
    // False when writing would destroy a file we could not move aside, or no place is known.
    bool writable = true;
    bool writeErrorLogged = false;
    bool readErrorLogged = false;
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
// False when it could not be moved: then it must not be written over either.
bool MoveAside(const fs::path& path, const std::string& reason) {
    std::string base = path.string() + ".corrupt-" + Timestamp();
    fs::path target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)) && n < 1000; ++n)
        target = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) == 0) {
        Log::Warning(
            fmt::format("Preferences: {} is damaged ({}); moved it to {} and starting with no stored values",
                        path.string(), reason, target.string()));
        return true;
    }
    int err = errno;
    Log::Warning(
        fmt::format("Preferences: {} is damaged ({}) and cannot be moved aside ({}); it is left in place and "
                    "values are kept in memory only",
                    path.string(), reason, ErrnoText(err)));
    return false;
}

// What reading the stored file found.
enum class ReadResult { Missing, Read, Damaged, Unreadable };

// Reads and parses the file at `path` into `values`. A file that was read and does not parse
// is moved aside (Damaged); one that cannot be opened or read is left alone (Unreadable,
// with `error` set): it may hold values worth keeping once the fault is mended.
ReadResult ReadStored(const fs::path& path, std::map<std::string, int, std::less<>>& values,
                      std::string& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
        error = ErrnoText(errno);
        return ReadResult::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
        return ReadResult::Unreadable;
    }
    std::optional<std::string> text = ReadFile(path, error);
    if (!text) return ReadResult::Unreadable;
    auto parsed = Parse(*text, error);
    if (!parsed) return MoveAside(path, error) ? ReadResult::Damaged : ReadResult::Unreadable;
    values = std::move(*parsed);
    return ReadResult::Read;
}

void RefuseWrites(PrefsState& s, const fs::path& path, const std::string& error) {
    s.writable = false;
    if (s.readErrorLogged) return;
    s.readErrorLogged = true;
    Log::Error(
        fmt::format("Preferences: cannot read {} ({}); it is left as it is, and values are kept in "
                    "memory only for this run",
                    path.string(), error));
}

// Holds the advisory lock of a data directory: every process that stores preferences there
// takes it around its read-merge-write, so writers never interleave.
class DirectoryLock {
public:
    // Without `create` a missing lock file is not made (nothing has been stored there yet).
    explicit DirectoryLock(const fs::path& lockFile, bool create = true) {
        fd_ = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
        if (fd_ < 0) {
            error_ = ErrnoText(errno);
            return;
        }
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            error_ = ErrnoText(errno);
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
    ~DirectoryLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    bool held() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

fs::path LockFileOf(const fs::path& path) {
    fs::path lock = path;
    lock += ".lock";
    return lock;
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
    // Under the lock a damaged file is moved aside only while no other process writes:
    // otherwise a good file written meanwhile could be the one moved. Reading makes no file:
    // where no process has stored anything yet there is no lock file, and nothing to move.
    DirectoryLock lock(LockFileOf(path), false);
    std::string error;
    std::map<std::string, int, std::less<>> values;
    switch (ReadStored(path, values, error)) {
        case ReadResult::Read:
            s.values = std::move(values);
            break;
        case ReadResult::Unreadable:
            RefuseWrites(s, path, error);
            break;
        case ReadResult::Missing:
        case ReadResult::Damaged:
            break;
    }
}

// One change to the stored values.
struct Change {
    enum class Kind { Set, Delete, DeleteAll } kind;
    std::string key;
    int value = 0;
};

void Apply(std::map<std::string, int, std::less<>>& values, const Change& change) {
    switch (change.kind) {
        case Change::Kind::Set:
            values.insert_or_assign(change.key, change.value);
            break;
        case Change::Kind::Delete:
            values.erase(change.key);
            break;
        case Change::Kind::DeleteAll:
            values.clear();
            break;
    }
}

void LogWriteError(PrefsState& s, const fs::path& path, const std::string& failure) {
    if (s.writeErrorLogged) return;
    s.writeErrorLogged = true;
    Log::Error(fmt::format("Preferences: cannot write {} ({}); values are kept in memory only", path.string(),
                           failure));
}

// Applies `change` in memory and stores it. Other processes may share the directory (two
// windows, a window and a headless run): under the directory's lock the file is read again,
// the change is applied to what it holds, and the result is written, so no process's
// values overwrite another's.
void Store(const Change& change) {
    PrefsState& s = State();
    Apply(s.values, change);
    if (!s.writable) return;
    fs::path path = Preferences::FilePath();
    fs::path dir = path.parent_path();

    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return LogWriteError(s, path, ec.message());
    DirectoryLock lock(LockFileOf(path));
    if (!lock.held()) return LogWriteError(s, path, lock.error());
    RemoveStaleTemporaries(path);

    std::string error;
    std::map<std::string, int, std::less<>> stored;
    switch (ReadStored(path, stored, error)) {
        case ReadResult::Read:
            Apply(stored, change);
            s.values = std::move(stored);
            break;
        case ReadResult::Unreadable:
            return RefuseWrites(s, path, error);
        // Gone or damaged since it was loaded: what this process knows is the best left.
        case ReadResult::Missing:
        case ReadResult::Damaged:
            break;
    }

    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : s.values) doc[key] = value;
    std::string failure = ReplaceFileAtomically(path, DumpJson(doc, 2) + "\n");
    if (!failure.empty()) return LogWriteError(s, path, failure);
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
    Store({Change::Kind::Set, std::string(key), value});
}

void Preferences::DeleteKey(std::string_view key) {
    EnsureLoaded();
    Store({Change::Kind::Delete, std::string(key)});
}

void Preferences::DeleteAll() {
    EnsureLoaded();
    Store({Change::Kind::DeleteAll, {}});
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
    s.readErrorLogged = false;
    Reload();
}

fs::path Preferences::FilePath() {
    fs::path dir = Directory();
    return dir.empty() ? fs::path{} : dir / kFileName;
}

void Preferences::Reload() {
    State().readErrorLogged = false;
    State().loaded = false;
    State().values.clear();
}

}  // namespace engine
