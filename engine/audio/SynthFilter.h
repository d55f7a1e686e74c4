#pragma once
// A state-variable filter (trapezoidal form): low-, high- or band-pass with resonance. Stays
// stable while its cutoff sweeps every sample, which swishes and wah slides need.
namespace engine {

enum class SynthFilterMode { LowPass, HighPass, BandPass };

class SynthFilter {
public:
    explicit SynthFilter(SynthFilterMode mode = SynthFilterMode::LowPass, float sampleRate = 44100.0f,
                         float cutoff = 1000.0f, float resonance = 0.0f);

    // Cutoff in Hz (clamped below Nyquist); resonance in [0, 1).
    void Set(float cutoff, float resonance);
    void SetCutoff(float cutoff) { Set(cutoff, resonance_); }
    float Process(float x);
    void Reset() { ic1_ = ic2_ = 0.0f; }

private:
    SynthFilterMode mode_;
    float sampleRate_;
    float resonance_ = 0.0f;
    float g_ = 0.0f, k_ = 2.0f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

}  // namespace engine
