/*
 * Draws every number from one engine held by the current EngineServices, so integer and float
 * draws share a sequence that InitState restarts.
 */
#include "engine/core/Random.h"

#include "engine/core/EngineServices.h"

namespace engine {

namespace {
struct RandomState {
    std::mt19937 engine{Random::kDefaultSeed};
};
}  // namespace

std::mt19937& Random::Engine() { return EngineServices::Current().Get<RandomState>().engine; }

void Random::InitState(uint32_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Own arithmetic instead of std distributions, whose output differs between libraries.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Scales a 32-bit draw to 0..span-1: 2^31 with span 10 gives 5. Span stays below 2^32, so the
    // product fits 64 bits.
    uint64_t r = (uint64_t(Engine()()) * span) >> 32;
    return int(int64_t(minInclusive) + int64_t(r));
}

float Random::Value() { return float(double(Engine()()) / 4294967295.0); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
