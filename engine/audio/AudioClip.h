#pragma once
// A sound held entirely in memory as PCM frames (interleaved when it has several channels).
// Clips are shared by sources and back ends through AudioClipPtr; they never change after
// construction, so a back end may cache a converted copy keyed by the clip's id.
// A deferred clip knows its length at once and makes its samples on first use (long
// music that a mode may never play costs nothing until then); a worker may Prepare() it
// ahead of time.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class AudioSampleFormat { Int16, Float32 };

class AudioClip {
public:
    static constexpr int kDefaultFrequency = 44100;

    AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples);
    AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);
    // A deferred 16-bit clip of `frames` frames; `make` gives its interleaved samples on
    // first use (a result of another length is cut or padded with silence).
    using SampleSource = std::function<std::vector<int16_t>()>;
    AudioClip(std::string name, int frequency, int channels, int frames, SampleSource make);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    AudioSampleFormat format() const { return format_; }
    // Frames per channel.
    int samples() const { return frames_; }
    // Seconds of sound.
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
    // Unique per clip in this process; never reused, unlike an address.
    uint64_t id() const { return id_; }

    // Sample of one channel at one frame, as a float in [-1, 1] whatever the storage.
    float Sample(int frame, int channel = 0) const;
    // The whole clip as interleaved 16-bit samples (a copy when stored as float).
    std::vector<int16_t> ToInt16() const;

    const std::vector<int16_t>& Int16Data() const {
        Prepare();
        return pcm16_;
    }
    const std::vector<float>& FloatData() const { return pcmFloat_; }

    // Makes a deferred clip's samples now (blocking until they are there); safe from any
    // thread, and a no-op for other clips.
    void Prepare() const;
    // Whether the samples are in memory (always for a clip made from samples).
    bool IsReady() const;

private:
    void Validate(size_t sampleCount);

    std::string name_;
    int frequency_;
    int channels_;
    AudioSampleFormat format_;
    int frames_ = 0;
    uint64_t id_;
    mutable std::vector<int16_t> pcm16_;
    std::vector<float> pcmFloat_;
    mutable SampleSource make_;
    mutable std::once_flag made_;
    mutable std::atomic<bool> ready_{true};
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
