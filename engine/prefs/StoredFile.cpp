#include "engine/prefs/StoredFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include <fmt/format.h>

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The data folders found unusable in this run.
struct DataDirectoryState {
    std::vector<fs::path> unusable;
};

// One spelling per folder ("data/" and "data" are one), so a file's folder can be matched.
fs::path FolderKey(const fs::path& dir) {
    fs::path p = (dir.empty() ? fs::path(".") : dir).lexically_normal();
    if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
    return p;
}

bool MarkedUnusable(const fs::path& dir) {
    const auto& unusable = EngineServices::Current().Get<DataDirectoryState>().unusable;
    const fs::path key = FolderKey(dir);
    for (const fs::path& p : unusable)
        if (p == key) return true;
    return false;
}

// What is in a stored file's place, said for a log line.
std::string OpenError(int err) {
    if (err == ELOOP) return "it is a symbolic link, which is not followed";
    return std::strerror(err);
}

// Opens `path` only when it is a regular file: no symbolic link is followed, and a FIFO or
// a device neither blocks the open nor is read. -1 with `error` set otherwise (errno too).
int OpenRegular(const fs::path& path, int flags, std::string& error) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        error = OpenError(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "it is not a regular file";
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

enum class FileRead { Missing, Read, Unreadable };

FileRead ReadRegular(const fs::path& path, std::string& text, std::string& error) {
    int fd = OpenRegular(path, O_RDONLY, error);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Unreadable;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            return FileRead::Unreadable;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return FileRead::Read;
}

// Holds the advisory lock of one stored file: every process that stores it takes the lock
// around its read-merge-write, so writers never interleave.
class FileLock {
public:
    // Without `create` a missing lock file is not made (nothing has been stored there yet).
    FileLock(const fs::path& lockFile, bool create) {
        fd_ = OpenRegular(lockFile, O_RDWR | (create ? O_CREAT : 0), error_);
        if (fd_ < 0) {
            error_ = lockFile.filename().string() + ": " + error_;
            return;
        }
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            error_ = lockFile.filename().string() + ": " + std::strerror(errno);
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

fs::path LockFileOf(const fs::path& path) {
    fs::path lock = path;
    lock += StoredFile::kLockSuffix;
    return lock;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Renames `from` to `to` unless `to` exists. A hard link never replaces a file, so no copy
// kept earlier is lost even to a process that moves a file aside at the same moment; where
// links cannot be made (some file systems, the browser's storage) a look before renaming
// guards the name.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// Moves a damaged file to a name no earlier copy holds. Empty when it could not be moved.
fs::path MoveAside(const fs::path& path, std::string& error) {
    const std::string base = path.string() + ".corrupt-" + Timestamp();
    for (int n = 1; n < 1000; ++n) {
        fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        if (RenameNoReplace(path, target)) return target;
        if (errno != EEXIST) break;
    }
    error = std::strerror(errno);
    return {};
}

}  // namespace

StoredFile::StoredFile(std::string owner, fs::path path) : owner_(std::move(owner)), path_(std::move(path)) {
    writable_ = !path_.empty();
}

void StoredFile::Load(const Parse& parse) {
    writable_ = !path_.empty();
    readErrorLogged_ = false;
    if (path_.empty()) return;
    // Under the lock a damaged file is moved aside only while no other process writes:
    // otherwise a good file written meanwhile could be the one moved. Reading makes no lock
    // file where nothing has been stored yet; a file in the place, or temporaries left
    // there, mean something was (a file with no lock file beside it must be locked too: a
    // first writer may create the lock and replace the file between this read and the move).
    std::error_code ec;
    const bool stored = fs::symlink_status(path_, ec).type() != fs::file_type::not_found || HasTemporaries(path_);
    FileLock lock(LockFileOf(path_), stored);
    if (lock.held()) RemoveStaleTemporaries(path_);
    ReadAndParse(parse, "starting with no stored values");
}

bool StoredFile::Store(const Parse& parse, const std::function<std::string()>& render) {
    if (!writable_) return false;
    const fs::path dir = path_.parent_path();
    if (MarkedUnusable(dir)) {
        writable_ = false;  // said at the start
        return false;
    }
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
    if (ec) return WriteFailed(ec.message());
    FileLock lock(LockFileOf(path_), true);
    if (!lock.held()) return WriteFailed(lock.error());
    RemoveStaleTemporaries(path_);
    if (ReadAndParse(parse, "the values held in memory replace it") == Read::Unreadable) return false;
    std::string failure = ReplaceFileAtomically(path_, render());
    if (!failure.empty()) return WriteFailed(failure);
    return true;
}

StoredFile::Read StoredFile::ReadAndParse(const Parse& parse, std::string_view damagedThen) {
    std::string text, error;
    switch (ReadRegular(path_, text, error)) {
        case FileRead::Missing:
            return Read::Missing;
        case FileRead::Unreadable:
            RefuseWrites(error);
            return Read::Unreadable;
        case FileRead::Read:
            break;
    }
    std::string reason;
    if (parse(text, reason)) return Read::Read;
    if (fs::path target = MoveAside(path_, error); !target.empty()) {
        Log::Warning(fmt::format("{}: {} is damaged ({}); moved it to {}; {}", owner_, path_.string(), reason,
                                 target.string(), damagedThen));
        return Read::Damaged;
    }
    Log::Warning(fmt::format("{}: {} is damaged ({}) and cannot be moved aside ({}); it is left in place and "
                             "values are kept in memory only",
                             owner_, path_.string(), reason, error));
    readErrorLogged_ = true;
    RefuseWrites(error);
    return Read::Unreadable;
}

void StoredFile::RefuseWrites(const std::string& error) {
    writable_ = false;
    if (readErrorLogged_) return;
    readErrorLogged_ = true;
    Log::Error(fmt::format("{}: cannot read {} ({}); it is left as it is, and values are kept in memory only for "
                           "this run",
                           owner_, path_.string(), error));
}

bool StoredFile::WriteFailed(const std::string& failure) {
    if (!writeErrorLogged_) {
        writeErrorLogged_ = true;
        Log::Error(fmt::format("{}: cannot write {} ({}); values are kept in memory only", owner_, path_.string(),
                               failure));
    }
    return false;
}

std::string CheckDataDirectory(const fs::path& dir) {
    // The folder itself or, when it is still to be made, the nearest one above it that exists.
    const fs::path wanted = FolderKey(dir);
    fs::path at = wanted;
    struct stat info {};
    while (::stat(at.c_str(), &info) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) return std::strerror(errno);
        fs::path up = at.has_relative_path() ? at.parent_path() : at;
        if (up.empty()) up = ".";
        if (up == at) return std::strerror(ENOENT);
        at = up;
    }
    std::string problem;
    if (!S_ISDIR(info.st_mode))
        problem = at == wanted ? "it is not a folder" : at.string() + " is not a folder";
    else if (::access(at.c_str(), W_OK | X_OK) != 0)
        problem = at == wanted ? std::string(std::strerror(errno))
                               : fmt::format("it cannot be made in {} ({})", at.string(), std::strerror(errno));
    if (!problem.empty()) EngineServices::Current().Get<DataDirectoryState>().unusable.push_back(wanted);
    return problem;
}

}  // namespace engine
