/*
 * Runs a two-integrator filter: Set turns cutoff and resonance into coefficients, and Process
 * advances ic1_ and ic2_ by one sample. Set leaves those two alone, so retuning between samples
 * keeps the filter's memory.
 */
#include "engine/audio/SynthFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

SynthFilter::SynthFilter(SynthFilterMode mode, float sampleRate, float cutoff, float resonance)
    : mode_(mode), sampleRate_(sampleRate) {
    Set(cutoff, resonance);
}

void SynthFilter::Set(float cutoff, float resonance) {
    resonance_ = std::clamp(resonance, 0.0f, 0.98f);
    // The upper limit keeps tan() short of its pole at half the sample rate.
    float fc = std::clamp(cutoff, 10.0f, sampleRate_ * 0.49f);
    g_ = std::tan(std::numbers::pi_v<float> * fc / sampleRate_);
    // Damping runs from 2 down to 0.04 at the 0.98 cap, never reaching 0, where ringing would not
    // die.
    k_ = 2.0f - 2.0f * resonance_;
    a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

float SynthFilter::Process(float x) {
    float v3 = x - ic2_;
    float v1 = a1_ * ic1_ + a2_ * v3;
    float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    switch (mode_) {
        case SynthFilterMode::LowPass:
            return v2;
        case SynthFilterMode::BandPass:
            return v1;
        case SynthFilterMode::HighPass:
            return x - k_ * v1 - v2;
    }
    return v2;
}

}  // namespace engine
