/*
 * Holds a clip's samples as 16-bit or float PCM and hands them out in either form. The
 * constructors settle format, id and frame count at once, while a deferred clip keeps only its
 * maker function until Prepare runs it. Readers of 16-bit data go through Prepare first, so
 * threads that need the same clip meet at one call_once and learn from ready_ that the samples are
 * complete.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/EngineServices.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/core/Exceptions.h"

namespace engine {

namespace {
struct ClipIds {
    std::atomic<uint64_t> next{1};
};
uint64_t NextClipId() { return EngineServices::Current().Get<ClipIds>().next++; }

// 1.0 gives 32767 and -1.0 gives -32767. Without the clamp a louder sample such as 1.5 would give
// 49151, which does not fit in 16 bits.
int16_t ToPcm16(float v) {
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(v * 32767.0f));
}
}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      format_(AudioSampleFormat::Int16),
      id_(NextClipId()),
      pcm16_(std::move(samples)) {
    Validate(pcm16_.size());
}

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      format_(AudioSampleFormat::Float32),
      id_(NextClipId()),
      pcmFloat_(std::move(samples)) {
    Validate(pcmFloat_.size());
}

// make_ is declared before ready_, so ready_ tests the function already moved in. An empty
// function makes the clip ready at once, as silence.
AudioClip::AudioClip(std::string name, int frequency, int channels, int frames, SampleSource make)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      format_(AudioSampleFormat::Int16),
      id_(NextClipId()),
      make_(std::move(make)),
      ready_(!make_) {
    // Checked before the cast, since a negative count would become a huge size_t.
    if (frames < 0) throw ArgumentOutOfRangeException("A clip cannot have a negative length.", "frames");
    // A zero or negative channel count is replaced by 1 just for this product; Validate then
    // throws for the count itself.
    Validate(static_cast<size_t>(frames) * static_cast<size_t>(channels > 0 ? channels : 1));
    if (!make_) pcm16_.assign(static_cast<size_t>(frames) * static_cast<size_t>(channels_), 0);
}

void AudioClip::Prepare() const {
    // The acquire pairs with the release store below: a thread that reads true also sees pcm16_
    // filled.
    if (ready_.load(std::memory_order_acquire)) return;
    // Threads arriving together wait here for the one that runs the maker. If the maker throws,
    // the flag stays unset and make_ is kept, so the next caller tries again.
    std::call_once(made_, [this] {
        std::vector<int16_t> pcm = make_();
        // Sample checks its index against frames_ alone, so the data must have exactly that
        // length: 100 stereo frames need 200 samples, and a maker that gives 150 gets 50 zeros
        // added.
        pcm.resize(static_cast<size_t>(frames_) * static_cast<size_t>(channels_), 0);
        pcm16_ = std::move(pcm);
        // Releases whatever the maker captured, as it is not called again.
        make_ = nullptr;
        ready_.store(true, std::memory_order_release);
#ifdef __GLIBC__
        // Making long music frees tens of megabytes of scratch buffers on this thread;
        // hand them back rather than keep them in the thread's heap for good.
        malloc_trim(0);
#endif
    });
}

bool AudioClip::IsReady() const { return ready_.load(std::memory_order_acquire); }

void AudioClip::Validate(size_t sampleCount) {
    if (frequency_ <= 0) throw ArgumentOutOfRangeException("Frequency must be positive.", "frequency");
    if (channels_ < 1 || channels_ > 2)
        throw ArgumentOutOfRangeException("A clip has one or two channels.", "channels");
    // Five stereo samples are refused; six make three frames.
    if (sampleCount % static_cast<size_t>(channels_) != 0)
        throw ArgumentException("The sample count is not a whole number of frames.", "samples");
    frames_ = static_cast<int>(sampleCount / static_cast<size_t>(channels_));
}

float AudioClip::Sample(int frame, int channel) const {
    if (frame < 0 || frame >= frames_ || channel < 0 || channel >= channels_)
        throw ArgumentOutOfRangeException("Sample index out of range.", "frame");
    // Frame 3, channel 1 of a stereo clip is at 3 * 2 + 1 = 7.
    size_t i = static_cast<size_t>(frame) * static_cast<size_t>(channels_) + static_cast<size_t>(channel);
    if (format_ == AudioSampleFormat::Float32) return pcmFloat_[i];
    Prepare();
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    return static_cast<float>(pcm16_[i]) / 32768.0f;
}

std::vector<int16_t> AudioClip::ToInt16() const {
    if (format_ == AudioSampleFormat::Int16) return Int16Data();
    std::vector<int16_t> out(pcmFloat_.size());
    std::transform(pcmFloat_.begin(), pcmFloat_.end(), out.begin(), ToPcm16);
    return out;
}

}  // namespace engine
