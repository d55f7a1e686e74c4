#pragma once
// The process's resident memory, for the bot's summary of long runs.

namespace game::bot {

struct MemoryUsage {
    double residentMiB = 0;  // now
    double peakMiB = 0;      // the most the process has held so far
    // Bytes the allocator counts as in use (glibc's mallinfo2), without the freed pages it
    // keeps, which resident memory also counts.
    double heapMiB = 0;

    // From /proc/self/status and the allocator; zeros where the system does not tell.
    static MemoryUsage Now();
};

}  // namespace game::bot
