#pragma once
// Where start-up time goes. Phases add up the time spent in them; the first frame drawn
// prints one line to standard error when the environment variable MB_STARTUP_TRACE is set
// (bench/bench_startup reads it), and nothing otherwise. Times are CLOCK_MONOTONIC
// nanoseconds, so a parent process can compare them with its own clock.
#include <cstdint>

namespace engine {

class StartupTrace {
public:
    static bool enabled();
    static int64_t NowNs();
    // Time (ns) the program first asked: the start of the measured part after the loader.
    static void MarkProgramStart();
    // Adds `ns` to a phase ("art", "sound", "scene" ...); phases nest freely, a nested one
    // is also counted by the outer one.
    static void Add(const char* phase, int64_t ns);
    // Prints the trace line once, at the end of the first frame.
    static void FirstFrameDone();

    // Times its own life into a phase.
    class Scope {
    public:
        explicit Scope(const char* phase) : phase_(phase), start_(enabled() ? NowNs() : 0) {}
        ~Scope() {
            if (start_) Add(phase_, NowNs() - start_);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const char* phase_;
        int64_t start_;
    };
};

}  // namespace engine
