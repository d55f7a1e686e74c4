#pragma once
// A mono float buffer that synthesized voices are mixed into before it becomes a clip.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class SynthBuffer {
public:
    explicit SynthBuffer(int frames = 0, int sampleRate = AudioClip::kDefaultFrequency);
    static SynthBuffer Seconds(float seconds, int sampleRate = AudioClip::kDefaultFrequency);

    int frames() const { return static_cast<int>(data_.size()); }
    int sampleRate() const { return sampleRate_; }
    float seconds() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }
    int FrameAt(float seconds) const;

    float& operator[](int i) { return data_[static_cast<size_t>(i)]; }
    float operator[](int i) const { return data_[static_cast<size_t>(i)]; }
    std::vector<float>& data() { return data_; }
    const std::vector<float>& data() const { return data_; }

    // Adds one sample at `index`. Outside the buffer it is dropped, or, with `wrap`, added
    // at the index modulo the length: a note ringing past the end of a loop sounds at its
    // start, which is what makes the loop seamless.
    void Add(int index, float value, bool wrap = false);
    // Adds `gain` times `source` starting at `offset` (same rules as Add).
    void Mix(const SynthBuffer& source, int offset, float gain = 1.0f, bool wrap = false);

    float Peak() const;
    float Rms() const;
    void Scale(float gain);
    // Scales so the peak is `peak`; a silent buffer stays silent.
    void Normalize(float peak);
    // Adds repeats `delay` seconds apart, each `feedback` times the last, `wet` loud. With
    // `wrap` the repeats circle round the loop so its end echoes into its start.
    void Echo(float delay, float feedback, float wet, bool wrap = false);
    // Turns a loop round so it begins where the wave crosses zero, looking at most
    // `within` seconds either side of the current start; returns the frames turned by.
    int StartAtZeroCrossing(float within);
    void FadeIn(float seconds);
    void FadeOut(float seconds);

    // A mono 16-bit clip of the buffer (samples beyond full scale are clamped).
    AudioClipPtr ToClip(std::string name) const;

private:
    int sampleRate_;
    std::vector<float> data_;
};

}  // namespace engine
