#pragma once
// A plucked string (Karplus-Strong): a burst of noise circulating in a tuned, damped delay
// line. Cheap, and far more like an instrument than a bare oscillator.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class SynthPluck {
public:
    // `brightness` in [0, 1]: how much of the burst's treble survives; `sustain` in (0, 1]:
    // how slowly the string dies away (1 rings longest).
    SynthPluck(float frequency, float sampleRate = 44100.0f, float brightness = 0.5f, float sustain = 0.996f,
               uint32_t seed = 0x1234567u);
    float Next();

private:
    std::vector<float> line_;
    size_t pos_ = 0;
    float sustain_;
    float allpass_;  // tunes the fractional part of the delay
    float apIn_ = 0.0f, apOut_ = 0.0f;
};

}  // namespace engine
