#pragma once
// The one-pole low-pass: the cheapest smoothing, for darkening a whole voice.
namespace engine {

class SynthLowPass {
public:
    explicit SynthLowPass(float cutoff = 1000.0f, float sampleRate = 44100.0f) {
        SetCutoff(cutoff, sampleRate);
    }
    void SetCutoff(float cutoff, float sampleRate = 44100.0f);
    float Process(float x) {
        y_ += a_ * (x - y_);
        return y_;
    }

private:
    float a_ = 1.0f;
    float y_ = 0.0f;
};

}  // namespace engine
