#pragma once
// An exponential fall from 1 with time constant `tau`, one multiply per sample: the ring of
// struck and plucked things, without a call to exp() for every sample of every voice.
#include <cmath>

namespace engine {

class SynthDecay {
public:
    explicit SynthDecay(float tau, float sampleRate = 44100.0f)
        : factor_(tau > 0.0f ? std::exp(-1.0f / (tau * sampleRate)) : 0.0f) {}
    float Next() {
        float v = value_;
        value_ *= factor_;
        return v;
    }

private:
    float factor_;
    float value_ = 1.0f;
};

}  // namespace engine
