#pragma once
// 64-bit digests of plain bytes, for telling data apart (cache entries, changed frames and
// tiles, the running program), never for security.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

// One 64-bit word mixed into a running digest: multiply, rotate, multiply.
constexpr uint64_t HashMix(uint64_t h, uint64_t word) {
    return std::rotl(h ^ (word * 0xC2B2AE3D27D4EB4Full), 31) * 0x9E3779B97F4A7C15ull;
}

// `size` bytes mixed into `h` eight at a time; a last partial word is zero-padded (its first
// byte lowest). Nothing is mixed for no bytes.
inline uint64_t HashMixBytes(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = HashMix(h, w);
    }
    if (i < size) {
        uint64_t tail = 0;
        for (size_t j = 0; i + j < size; ++j) tail |= uint64_t(p[i + j]) << (8 * j);
        h = HashMix(h, tail);
    }
    return h;
}

// The digest of one block: its size, its bytes, then an avalanche so that every input bit
// reaches every output bit. The art cache names its entries by it: its values must not change.
inline uint64_t HashBytes(const void* data, size_t size) {
    uint64_t h = HashMixBytes(0x27D4EB2F165667C5ull ^ (uint64_t(size) * 0x9E3779B97F4A7C15ull), data, size);
    if (size % 8 == 0) h = HashMix(h, 0);  // an empty last word counts too
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

// 64-bit FNV-1a, one byte at a time; `h` carries a digest over several pieces.
inline constexpr uint64_t kFnv1a64Start = 1469598103934665603ull;
inline uint64_t Fnv1a64(const void* data, size_t size, uint64_t h = kFnv1a64Start) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

}  // namespace engine
