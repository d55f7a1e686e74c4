/*
 * Turns a cutoff frequency into the one-pole filter's smoothing factor, leaving its output state
 * untouched.
 */
#include "engine/audio/SynthLowPass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void SynthLowPass::SetCutoff(float cutoff, float sampleRate) {
    float fc = std::clamp(cutoff, 1.0f, sampleRate * 0.49f);
    a_ = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * fc / sampleRate);
}

}  // namespace engine
