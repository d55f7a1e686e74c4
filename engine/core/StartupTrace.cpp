/*
 * Collects named durations during start-up and prints them as one line when the first frame ends.
 * The totals sit in one TraceState held by the current engine services, and each access takes its
 * mutex. Once the line is out, later additions are dropped.
 */
#include "engine/core/StartupTrace.h"

#include "engine/core/EngineServices.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct TraceState {
    std::mutex mutex;
    int64_t programStart = 0;
    bool printed = false;
    std::vector<std::pair<const char*, int64_t>> phases;  // few phases: a list is enough
};

TraceState& Traces() { return EngineServices::Current().Get<TraceState>(); }

}  // namespace

// The environment is read on the first call only. Unset, empty and exactly "0" mean off; "00" or
// "no" turns tracing on.
bool StartupTrace::enabled() {
    static const bool on = [] {
        const char* v = std::getenv("MB_STARTUP_TRACE");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    return on;
}

int64_t StartupTrace::NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + int64_t(ts.tv_nsec);
}

void StartupTrace::MarkProgramStart() {
    if (!enabled()) return;
    TraceState& s = Traces();
    std::lock_guard lock(s.mutex);
    // Zero stands for not yet marked, so a second call keeps the first stamp.
    if (!s.programStart) s.programStart = NowNs();
}

void StartupTrace::Add(const char* phase, int64_t ns) {
    if (!enabled()) return;
    TraceState& s = Traces();
    std::lock_guard lock(s.mutex);
    if (s.printed) return;
    for (auto& [name, total] : s.phases)
        if (std::strcmp(name, phase) == 0) {
            total += ns;
            return;
        }
    // Stores the pointer, not a copy: the name must live until the line is printed, as a string
    // literal does.
    s.phases.emplace_back(phase, ns);
}

void StartupTrace::FirstFrameDone() {
    if (!enabled()) return;
    // Taken before the lock, so waiting for it does not inflate the time.
    int64_t now = NowNs();
    TraceState& s = Traces();
    std::lock_guard lock(s.mutex);
    if (s.printed) return;
    s.printed = true;
    std::string line = "startup-trace program_ns=" + std::to_string(s.programStart) +
                       " first_frame_ns=" + std::to_string(now);
    for (const auto& [name, total] : s.phases) line += " " + std::string(name) + "_ns=" + std::to_string(total);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace engine
