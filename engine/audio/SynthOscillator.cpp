/*
 * Holds the shared sine table and computes the waveforms. Next sends every wave but the sine to
 * Other, which corrects saw and square around their jumps, while Shape gives the raw values. The
 * table is filled during static initialization, so a static object elsewhere that reads a sine
 * while being constructed may find it unfilled.
 */
#include "engine/audio/SynthOscillator.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr int kSize = 4096;

// The extra last entry closes the cycle, so Sine can interpolate from entry 4095 to 4096 without
// wrapping.
const std::array<float, kSize + 1> kSineTable = [] {
    std::array<float, kSize + 1> t{};
    for (int i = 0; i <= kSize; ++i)
        t[static_cast<size_t>(i)] =
            static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / kSize));
    return t;
}();

// Correction that rounds off a unit jump at phase 0 (t in cycles, dt the increment).
float PolyBlep(float t, float dt) {
    if (dt <= 0.0f) return 0.0f;
    // Just after the jump the result is negative, just before it positive: with dt = 0.1, t = 0.05
    // gives -0.25 and t = 0.95 gives 0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}
}  // namespace

static_assert(kSize == 4096);
const float* const SynthOscillator::sineTable_ = kSineTable.data();

SynthOscillator::SynthOscillator(SynthWaveform wave, float sampleRate, uint32_t noiseSeed)
    : wave_(wave), sampleRate_(sampleRate), noise_(noiseSeed) {}

float SynthOscillator::Shape(SynthWaveform wave, float cycles, float pulseWidth) {
    float t = Wrap(cycles);
    switch (wave) {
        case SynthWaveform::Sine:
            return Sine(t);
        case SynthWaveform::Square:
            return t < pulseWidth ? 1.0f : -1.0f;
        case SynthWaveform::Triangle:
            return t < 0.5f ? 4.0f * t - 1.0f : 3.0f - 4.0f * t;
        case SynthWaveform::Saw:
            return 2.0f * t - 1.0f;
        case SynthWaveform::Noise:
            return 0.0f;
    }
    return 0.0f;
}

float SynthOscillator::Other(float t) {
    float dt = increment_ < 0.0f ? -increment_ : increment_;
    switch (wave_) {
        case SynthWaveform::Sine:
            return Sine(t);
        case SynthWaveform::Triangle:
            return Shape(wave_, t);
        case SynthWaveform::Saw:
            return 2.0f * t - 1.0f - PolyBlep(t, dt);
        case SynthWaveform::Square:
            // The square rises at phase 0 and falls at pulseWidth_, so the second correction is
            // shifted there and subtracted.
            return (t < pulseWidth_ ? 1.0f : -1.0f) + PolyBlep(t, dt) -
                   PolyBlep(Wrap(t - pulseWidth_ + 1.0f), dt);
        case SynthWaveform::Noise:
            return noise_.Next();
    }
    return 0.0f;
}

}  // namespace engine
