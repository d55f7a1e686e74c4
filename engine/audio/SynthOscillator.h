#pragma once
// A phase-accumulating oscillator. Square and saw are smoothed at their jumps (polyBLEP) so
// high notes do not alias into harsh whistles; the sine reads a table. Next() is inline:
// it runs for every sample of every voice.
#include <cstdint>

#include "engine/audio/SynthNoise.h"

namespace engine {

enum class SynthWaveform { Sine, Square, Triangle, Saw, Noise };

class SynthOscillator {
public:
    explicit SynthOscillator(SynthWaveform wave = SynthWaveform::Sine, float sampleRate = 44100.0f,
                             uint32_t noiseSeed = 0x2545F491u);

    void SetFrequency(float hz) { increment_ = hz / sampleRate_; }
    // Phase in cycles, [0, 1).
    void SetPhase(float cycles) { phase_ = Wrap(cycles); }
    float Phase() const { return phase_; }
    // Fraction of a cycle the square spends high (0.5: symmetric).
    void SetPulseWidth(float width) { pulseWidth_ = width; }
    SynthWaveform Waveform() const { return wave_; }

    // One sample, then the phase advances.
    float Next() { return Next(0.0f); }
    // One sample read at the phase shifted by `phaseOffset` cycles (phase modulation, for
    // bell and electric-piano tones).
    float Next(float phaseOffset) {
        float t = phaseOffset == 0.0f ? phase_ : Wrap(phase_ + phaseOffset);
        float out = wave_ == SynthWaveform::Sine ? Sine(t) : Other(t);
        phase_ = Wrap(phase_ + increment_);
        return out;
    }

    // Value of a waveform at a phase in cycles, without band limiting.
    static float Shape(SynthWaveform wave, float cycles, float pulseWidth = 0.5f);
    static float Sine(float cycles) {
        float pos = Wrap(cycles) * kTableSize;
        auto i = static_cast<int>(pos);
        if (i >= kTableSize) i = kTableSize - 1;
        float frac = pos - static_cast<float>(i);
        float a = sineTable_[i];
        return a + (sineTable_[i + 1] - a) * frac;
    }
    // Into [0, 1) without a libm call.
    static float Wrap(float cycles) {
        float w = cycles - static_cast<float>(static_cast<int64_t>(cycles));
        return w < 0.0f ? w + 1.0f : (w >= 1.0f ? w - 1.0f : w);
    }

private:
    static constexpr int kTableSize = 4096;
    static const float* const sineTable_;

    float Other(float t);

    SynthWaveform wave_;
    float sampleRate_;
    float phase_ = 0.0f;
    float increment_ = 0.0f;
    float pulseWidth_ = 0.5f;
    SynthNoise noise_;
};

}  // namespace engine
