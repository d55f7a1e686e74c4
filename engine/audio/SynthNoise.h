#pragma once
// White noise from a fixed-seed xorshift generator: the same seed gives the same sound on
// every run and every platform, which a library distribution does not promise.
#include <cstdint>

namespace engine {

class SynthNoise {
public:
    explicit SynthNoise(uint32_t seed = 0x9E3779B9u) : state_(seed ? seed : 1u) {}

    uint32_t NextBits() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [0, 1).
    float NextUnit() { return static_cast<float>(NextBits() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1).
    float Next() { return NextUnit() * 2.0f - 1.0f; }

private:
    uint32_t state_;
};

}  // namespace engine
