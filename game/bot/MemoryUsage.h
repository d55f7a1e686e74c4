#pragma once
// The process's resident memory, for the bot's summary of long runs.

namespace game::bot {

struct MemoryUsage {
    double residentMiB = 0;  // now
    double peakMiB = 0;      // the most the process has held so far

    // From /proc/self/status; zeros where the system does not tell.
    static MemoryUsage Now();
};

}  // namespace game::bot
