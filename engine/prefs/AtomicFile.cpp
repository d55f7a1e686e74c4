#include "engine/prefs/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string TemporaryPrefix(const fs::path& path) { return path.filename().string() + ".tmp"; }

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

}  // namespace

std::string ReplaceFileAtomically(const fs::path& path, const std::string& text) {
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string temp = (dir / (TemporaryPrefix(path) + "-XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return std::strerror(errno);
    ::fchmod(fd, 0644);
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
        ::unlink(temp.c_str());  // our own file: no other writer uses its name
        return std::strerror(err);
    }
    // Makes the rename itself durable; a failure here loses nothing already written.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
#ifdef __EMSCRIPTEN__
    // In the browser the stored files live in memory until the page copies them into its
    // storage: every file replaced (preferences, achievements) is copied out now, not on
    // the next preference write or when the page closes.
    EM_ASM(if (Module["mbSyncStorage"]) Module["mbSyncStorage"]());
#endif
    return {};
}

namespace {

// Calls `found` with each temporary file of `path`; stops when it returns false.
template <class Found>
void ForEachTemporary(const fs::path& path, Found found) {
    std::error_code ec;
    const std::string prefix = TemporaryPrefix(path);
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(prefix, 0) == 0 && !found(it->path())) return;
}

}  // namespace

void RemoveStaleTemporaries(const fs::path& path) {
    ForEachTemporary(path, [](const fs::path& temp) {
        ::unlink(temp.c_str());
        return true;
    });
}

bool HasTemporaries(const fs::path& path) {
    bool any = false;
    ForEachTemporary(path, [&any](const fs::path&) {
        any = true;
        return false;
    });
    return any;
}

}  // namespace engine
