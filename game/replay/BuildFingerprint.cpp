/*
 * Hashes the running executable's bytes the first time a caller asks, and hands out the same
 * string for the rest of the run.
 */
#include "game/replay/BuildFingerprint.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

#include "engine/core/Hash.h"

namespace game::replay {

namespace {

std::string ComputeFingerprint() {
#if defined(__linux__)
    std::ifstream in("/proc/self/exe", std::ios::binary);
    if (!in) return "unknown";
    // FNV-1a 64 over the program: a few tens of milliseconds, once.
    uint64_t h = engine::kFnv1a64Start;
    char buf[1 << 16];
    while (in) {
        // The last read falls short and puts the stream in a failed state, which ends the loop;
        // gcount still counts its bytes, so the tail is hashed too.
        in.read(buf, sizeof buf);
        h = engine::Fnv1a64(buf, size_t(in.gcount()), h);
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
