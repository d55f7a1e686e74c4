#pragma once
// The discipline every file stored in the data directory shares (the preferences, the
// achievements). Several processes may use one directory at once (two windows, a window and
// a headless run), a run may be killed at any moment, and what lies in the folder is outside
// input:
//  - Only a regular file is opened: a FIFO, a device or a symbolic link in the place of the
//    file or of its lock is never waited on or followed.
//  - A file that was read and does not parse is damaged: it is moved aside to a name of its
//    own (NAME.corrupt-TIME, then -2, -3 ...), never over an earlier copy. A file that cannot
//    be read (permissions, an I/O error, not a regular file) is not damaged: it stays as it
//    is, is never written over, and the run keeps its values in memory.
//  - A change is made under the file's advisory lock (NAME.lock): the file is read again, the
//    owner merges its change into what it holds, and the result replaces the file atomically.
//    Temporaries left by killed writers are removed under the lock, at the start and on
//    every change.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class StoredFile {
public:
    // Takes the stored text into the owner's values; false, with `reason`, when it is damaged.
    using Parse = std::function<bool(const std::string& text, std::string& reason)>;

    // `owner` begins the log lines ("Preferences"). An empty `path`: no place is known, and
    // the owner's values live in memory only.
    StoredFile(std::string owner, std::filesystem::path path);

    // Reads the file as a start does and hands its text to `parse`; `parse` is not called
    // when the file is missing, damaged or cannot be read.
    void Load(const Parse& parse);
    // Stores a change the owner has already made to its values in memory. Under the lock the
    // file is read again and handed to `parse`, which merges the change into what the file
    // holds now (another process may have stored something since); then the whole text from
    // `render` replaces the file. A file gone or damaged since is replaced by what the owner
    // holds. False when nothing could be stored (logged once).
    bool Store(const Parse& parse, const std::function<std::string()>& render);

    const std::filesystem::path& path() const { return path_; }
    // False once writing would destroy a file that cannot be read, or when no place is known.
    bool writable() const { return writable_; }

    static constexpr const char* kLockSuffix = ".lock";

private:
    enum class Read { Missing, Read, Damaged, Unreadable };
    // `damagedThen` ends the warning about a damaged file: what happens to the values now.
    Read ReadAndParse(const Parse& parse, std::string_view damagedThen);
    void RefuseWrites(const std::string& error);
    bool WriteFailed(const std::string& failure);

    std::string owner_;
    std::filesystem::path path_;
    bool writable_ = true;
    bool readErrorLogged_ = false;
    bool writeErrorLogged_ = false;
};

// Why `dir` cannot hold stored data (it is not a folder, or cannot be written or made);
// empty when it can. A folder found unusable is remembered for this run: stored files there
// keep their values in memory without trying to write them, and without saying so again.
std::string CheckDataDirectory(const std::filesystem::path& dir);

}  // namespace engine
