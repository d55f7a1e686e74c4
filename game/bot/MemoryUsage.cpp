/*
 * Takes one snapshot of the process's memory by scanning the kernel's status text line by line and
 * then asking the allocator, leaving a figure at zero when its source does not report it.
 */
#include "game/bot/MemoryUsage.h"

#include <malloc.h>

#include <fstream>
#include <sstream>
#include <string>

namespace game::bot {

MemoryUsage MemoryUsage::Now() {
    MemoryUsage m;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string name;
        double kib = 0;
        fields >> name >> kib;
        // The kernel gives these in kB, so 204800 becomes 200 MiB.
        if (name == "VmRSS:") m.residentMiB = kib / 1024.0;
        if (name == "VmHWM:") m.peakMiB = kib / 1024.0;
    }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    struct mallinfo2 info = mallinfo2();
    m.heapMiB = double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#endif
    return m;
}

}  // namespace game::bot
