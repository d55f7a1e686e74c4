#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The game's random source. Seedable so tests, bots and benchmarks are repeatable.
// Integer ranges are half-open [min, max); float ranges are inclusive [min, max].
class Random {
public:
    // The seed of a run that is given none.
    static constexpr uint32_t kDefaultSeed = 12345u;
    static void InitState(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1].
    static float Value();
    static std::mt19937& Engine();
};

}  // namespace engine
