#include "engine/audio/SynthPluck.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SynthNoise.h"

namespace engine {

SynthPluck::SynthPluck(float frequency, float sampleRate, float brightness, float sustain, uint32_t seed)
    : sustain_(std::clamp(sustain, 0.0f, 1.0f)) {
    // The loop reads the line at N and N-1 samples back and averages them (a delay of
    // N - 0.5); the all-pass adds the fraction that whole samples cannot.
    float period = sampleRate / std::max(frequency, 20.0f) + 0.5f;
    auto whole = static_cast<size_t>(std::max(2.0f, std::floor(period)));
    float frac = std::clamp(period - static_cast<float>(whole), 0.0f, 1.0f);
    if (frac < 0.1f && whole > 2) {  // keep the all-pass away from its unstable corner
        --whole;
        frac += 1.0f;
    }
    allpass_ = (1.0f - frac) / (1.0f + frac);
    line_.resize(whole);
    SynthNoise noise(seed);
    float smooth = 0.0f;
    float keep = std::clamp(brightness, 0.0f, 1.0f);
    for (float& v : line_) {
        smooth += (0.1f + 0.9f * keep) * (noise.Next() - smooth);
        v = smooth;
    }
    // Remove the burst's offset so the string does not start with a thump.
    float mean = 0.0f;
    for (float v : line_) mean += v;
    mean /= static_cast<float>(line_.size());
    for (float& v : line_) v -= mean;
}

float SynthPluck::Next() {
    size_t n = line_.size();
    float out = line_[pos_];
    float averaged = 0.5f * (out + line_[(pos_ + 1) % n]) * sustain_;
    float tuned = allpass_ * averaged + apIn_ - allpass_ * apOut_;
    apIn_ = averaged;
    apOut_ = tuned;
    line_[pos_] = tuned;
    pos_ = (pos_ + 1) % n;
    return out;
}

}  // namespace engine
