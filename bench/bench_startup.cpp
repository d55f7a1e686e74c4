// Start-up time and memory of the real game binary. Runs `melonbowl --headless --play` on
// the script "frames 1, quit" a number of times on all cores and on one core (CPU 0) and
// prints the median time from process start to the end of the first frame, the split by
// phase (from the game's start-up trace, MB_STARTUP_TRACE), the median time to exit and
// the peak resident memory; then the peak resident memory of a headless game of 20 s and
// of a headless bot game.
//
// Usage: bench_startup [--binary PATH] [--runs N] [--bot-minutes M] [--cold]
//   --binary       the game (default: ../game/melonbowl beside this program)
//   --runs         runs per measurement (default 10)
//   --bot-minutes  game minutes of the bot run (default 10; 0 skips it)
//   --cold         every run starts with an empty art cache (a first start)
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/math/Median.h"

namespace {

int64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + int64_t(ts.tv_nsec);
}

struct RunResult {
    bool ok = false;
    int64_t startNs = 0;
    int64_t exitNs = 0;
    long maxRssKb = 0;
    std::map<std::string, int64_t> trace;  // "program_ns", "first_frame_ns", phases
    std::string out;
};

struct Launch {
    std::vector<std::string> args;
    std::string input;
    bool oneCore = false;
    std::string cacheHome;  // XDG_CACHE_HOME for the child; empty keeps the caller's
};

std::string ReadAll(int fd) {
    std::string s;
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            s.append(buf, size_t(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    return s;
}

std::map<std::string, int64_t> ParseTrace(const std::string& err) {
    std::map<std::string, int64_t> out;
    size_t at = err.find("startup-trace ");
    if (at == std::string::npos) return out;
    std::istringstream line(err.substr(at + 14, err.find('\n', at) - at - 14));
    std::string item;
    while (line >> item) {
        size_t eq = item.find('=');
        if (eq == std::string::npos) continue;
        out[item.substr(0, eq)] = std::strtoll(item.c_str() + eq + 1, nullptr, 10);
    }
    return out;
}

RunResult Run(const Launch& launch) {
    RunResult r;
    char inName[] = "/tmp/bench_startup_inXXXXXX";
    int inFd = mkstemp(inName);
    if (inFd < 0) return r;
    unlink(inName);
    if (write(inFd, launch.input.data(), launch.input.size()) != ssize_t(launch.input.size())) return r;
    lseek(inFd, 0, SEEK_SET);
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return r;
    r.startNs = NowNs();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(inFd, 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        if (launch.oneCore) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(0, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
        setenv("MB_STARTUP_TRACE", "1", 1);
        if (!launch.cacheHome.empty()) setenv("XDG_CACHE_HOME", launch.cacheHome.c_str(), 1);
        std::vector<char*> argv;
        for (const auto& a : launch.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(inFd);
    close(outPipe[1]);
    close(errPipe[1]);
    if (pid < 0) return r;
    // The game writes little to standard error; read it after standard output.
    r.out = ReadAll(outPipe[0]);
    std::string err = ReadAll(errPipe[0]);
    close(outPipe[0]);
    close(errPipe[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    r.exitNs = NowNs();
    r.maxRssKb = usage.ru_maxrss;
    r.trace = ParseTrace(err);
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!r.ok) std::fprintf(stderr, "bench_startup: %s failed:\n%s\n", launch.args[0].c_str(), err.c_str());
    return r;
}

double Ms(int64_t ns) { return double(ns) / 1e6; }

int64_t Get(const std::map<std::string, int64_t>& t, const char* key) {
    auto it = t.find(key);
    return it == t.end() ? 0 : it->second;
}

void StartupRow(const char* label, const std::string& binary, int runs, bool oneCore, bool cold) {
    std::vector<double> first, exitMs, loader, resources, art, sound, scene, frame;
    long rss = 0;
    int traced = 0;
    for (int i = 0; i < runs; ++i) {
        Launch launch{{binary, "--headless", "--play"}, "frames 1\nquit\n", oneCore, {}};
        std::string dir;
        if (cold) {
            char tmpl[] = "/tmp/bench_startup_cacheXXXXXX";
            if (char* d = mkdtemp(tmpl)) dir = launch.cacheHome = d;
        }
        RunResult r = Run(launch);
        if (!dir.empty()) std::filesystem::remove_all(dir);
        if (!r.ok) continue;
        exitMs.push_back(Ms(r.exitNs - r.startNs));
        rss = std::max(rss, r.maxRssKb);
        const auto& t = r.trace;
        if (!t.count("first_frame_ns")) continue;
        ++traced;
        int64_t program = Get(t, "program_ns"), done = Get(t, "first_frame_ns");
        int64_t artLoad = Get(t, "art_load_ns"), artRead = Get(t, "art_read_ns");
        int64_t res = Get(t, "resources_ns"), snd = Get(t, "sound_ns"), scn = Get(t, "scene_ns");
        first.push_back(Ms(done - r.startNs));
        loader.push_back(Ms(program - r.startNs));
        resources.push_back(Ms(res - artLoad));
        art.push_back(Ms(artLoad + artRead));
        sound.push_back(Ms(snd));
        scene.push_back(Ms(scn - res - snd));
        // What is left: opening the window (none headless) and the first frame itself.
        frame.push_back(Ms(done - program - scn));
    }
    std::printf("%-10s", label);
    if (traced)
        std::printf(" first frame %7.1f ms |", engine::Median(first));
    else
        std::printf(" first frame     n/a    |");
    std::printf(" exit %7.1f ms | peak RSS %6.1f MiB\n", engine::Median(exitMs), double(rss) / 1024.0);
    if (traced)
        std::printf("           split (median ms): loader+init %.1f, resources %.1f, art %.1f, sound %.1f, "
                    "scene build %.1f, first frame %.1f\n",
                    engine::Median(loader), engine::Median(resources), engine::Median(art), engine::Median(sound),
                    engine::Median(scene), engine::Median(frame));
}

}  // namespace

int main(int argc, char** argv) {
    std::string binary;
    int runs = 10;
    int botMinutes = 10;
    bool cold = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--binary" && i + 1 < argc) {
            binary = argv[++i];
        } else if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--bot-minutes" && i + 1 < argc) {
            botMinutes = std::max(0, std::atoi(argv[++i]));
        } else if (a == "--cold") {
            cold = true;
        } else {
            std::fprintf(stderr, "usage: bench_startup [--binary PATH] [--runs N] [--bot-minutes M] [--cold]\n");
            return 2;
        }
    }
    if (binary.empty()) {
        std::error_code ec;
        auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        binary = (self.parent_path() / ".." / "game" / "melonbowl").lexically_normal().string();
    }
    if (access(binary.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "bench_startup: no game at %s (use --binary)\n", binary.c_str());
        return 1;
    }
    std::printf("bench_startup: %s, %d runs each, %s art cache\n", binary.c_str(), runs, cold ? "cold" : "warm");
    // One start fills the caches (files, art) the warm runs read.
    if (!cold) Run({{binary, "--headless", "--play"}, "frames 1\nquit\n", false, {}});
    StartupRow("all cores", binary, runs, false, cold);
    StartupRow("one core", binary, runs, true, cold);

    RunResult game = Run({{binary, "--headless", "--play", "--seed", "1"}, "seconds 20\nstate\nquit\n", false, {}});
    std::printf("headless game (20 s):     peak RSS %6.1f MiB\n", double(game.maxRssKb) / 1024.0);
    if (botMinutes > 0) {
        int64_t start = NowNs();
        RunResult bot = Run({{binary, "--bot", "--headless", "--minutes", std::to_string(botMinutes), "--seed", "1"},
                             "",
                             false,
                             {}});
        std::printf("bot game (%d min, seed 1): peak RSS %6.1f MiB (%.1f s wall)\n", botMinutes,
                    double(bot.maxRssKb) / 1024.0, Ms(NowNs() - start) / 1000.0);
    }
    return 0;
}
