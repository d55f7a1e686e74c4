#pragma once
// The process's resident memory, for the bot's summary of long runs.

namespace game::bot {

struct MemoryUsage {
    double residentMiB = 0;  // now
    double peakMiB = 0;      // the most the process has held so far
    // Bytes the program holds from the allocator now. Resident memory can drift while this
    // stays flat (the allocator keeping freed pages); only a rise here is growth.
    double heapMiB = 0;

    // From /proc/self/status and the allocator; zeros where the system does not tell.
    static MemoryUsage Now();
};

}  // namespace game::bot
