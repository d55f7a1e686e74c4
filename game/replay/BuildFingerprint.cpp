#include "game/replay/BuildFingerprint.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

namespace game::replay {

namespace {

std::string ComputeFingerprint() {
#if defined(__linux__)
    std::ifstream in("/proc/self/exe", std::ios::binary);
    if (!in) return "unknown";
    // FNV-1a 64 over the program: a few tens of milliseconds, once.
    uint64_t h = 1469598103934665603ull;
    char buf[1 << 16];
    while (in) {
        in.read(buf, sizeof buf);
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            h ^= uint8_t(buf[i]);
            h *= 1099511628211ull;
        }
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
#else
    return "unknown";
#endif
}

}  // namespace

const std::string& BuildFingerprint() {
    static const std::string fingerprint = ComputeFingerprint();
    return fingerprint;
}

}  // namespace game::replay
