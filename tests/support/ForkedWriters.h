#pragma once
// Writers of stored data in child processes, as two games on one data directory are: each
// child runs its loop until it is killed and reports every change once the change is stored,
// so the parent knows which changes must survive and can kill the writers at a moment of its
// choosing (after a number of reports), not after a guessed delay.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <vector>

namespace testsupport {

class ForkedWriters {
public:
    struct Report {
        int32_t writer;
        int32_t value;
    };
    // Tells the parent that `value` is stored.
    using Reporter = std::function<void(int32_t value)>;

    // Starts `count` children at once; child k runs `body(k, report)`. A child that returns
    // exits with status 0; one that cannot start exits with 3.
    ForkedWriters(int count, const std::function<void(int writer, const Reporter& report)>& body) {
        int gate[2];
        if (::pipe(gate) != 0 || ::pipe(reports_) != 0) return;
        for (int k = 0; k < count; ++k) {
            pid_t pid = ::fork();
            if (pid == 0) {
                ::close(gate[1]);
                ::close(reports_[0]);
                char go = 0;
                if (::read(gate[0], &go, 1) != 1) ::_exit(3);
                const int out = reports_[1];
                body(k, [k, out](int32_t value) {
                    const Report r{k, value};
                    // Smaller than PIPE_BUF: the reports of several writers never interleave.
                    if (::write(out, &r, sizeof r) != sizeof r) ::_exit(5);
                });
                ::_exit(0);
            }
            if (pid > 0) pids_.push_back(pid);
        }
        ::close(reports_[1]);  // only the children write: reading ends when they all have
        ::close(gate[0]);
        for (size_t k = 0; k < pids_.size(); ++k)
            if (::write(gate[1], "g", 1) != 1) break;
        ::close(gate[1]);
    }
    ~ForkedWriters() {
        KillAll();
        if (reports_[0] >= 0) ::close(reports_[0]);
    }
    ForkedWriters(const ForkedWriters&) = delete;
    ForkedWriters& operator=(const ForkedWriters&) = delete;

    bool started(int count) const { return int(pids_.size()) == count && reports_[0] >= 0; }

    // Reads reports until `n` have come in all; false when the writers ended before.
    bool WaitForReports(size_t n) {
        while (reports.size() < n)
            if (!ReadOne()) return false;
        return true;
    }
    // Kills every writer wherever it is, then takes in the reports they sent before.
    void KillAll() {
        for (pid_t pid : pids_) ::kill(pid, SIGKILL);
        for (pid_t pid : pids_) ::waitpid(pid, nullptr, 0);
        pids_.clear();
        while (reports_[0] >= 0 && ReadOne()) {
        }
    }
    // Waits for writers that end by themselves; true when each exited with status 0.
    bool WaitAll() {
        bool ok = true;
        while (ReadOne()) {
        }
        for (pid_t pid : pids_) {
            int status = 0;
            ok = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
        }
        pids_.clear();
        return ok;
    }

    std::vector<Report> reports;

private:
    bool ReadOne() {
        Report r{};
        size_t got = 0;
        while (got < sizeof r) {
            ssize_t n = ::read(reports_[0], reinterpret_cast<char*>(&r) + got, sizeof r - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            got += size_t(n);
        }
        reports.push_back(r);
        return true;
    }

    std::vector<pid_t> pids_;
    int reports_[2] = {-1, -1};
};

}  // namespace testsupport
