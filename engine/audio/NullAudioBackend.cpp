/*
 * Simulates playback by bookkeeping: each play stores a voice with its start time and clip length,
 * and the voice counts as playing until the clock reaches its end. Both kinds of play go through
 * Start, which also clears out ended voices and appends a record. Each open channel maps to the
 * last voice started on it, so a new play or a close can stop that voice. Records outlive their
 * voices and stay until they are cleared.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Exceptions.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// The runtime's real time advances by whole frames when headless, so what "still plays"
// is the same on every run; outside a runtime the wall clock stands in.
NullAudioBackend::Clock DefaultClock() {
    // The runtime is looked up at each reading rather than once, so a back end made before the
    // runtime still follows it.
    auto start = std::chrono::steady_clock::now();
    return [start] {
        if (Runtime* rt = Runtime::Current()) return rt->realtimeSinceStartup();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
}
}  // namespace

NullAudioBackend::NullAudioBackend(Clock clock) {
    SetClock(std::move(clock));
}

void NullAudioBackend::SetClock(Clock clock) {
    // Calling an empty std::function throws, so an empty clock is replaced by the default one.
    clock_ = clock ? std::move(clock) : DefaultClock();
}

double NullAudioBackend::Now() const {
    return clock_();
}

AudioVoiceId NullAudioBackend::PlayOneShot(const AudioClipPtr& clip, float volume) {
    // Channel -1 marks a play that no source channel owns.
    return Start(-1, clip, volume, false, true);
}

AudioSourceChannel NullAudioBackend::OpenSourceChannel() {
    AudioSourceChannel channel = nextChannel_++;
    // Voice ids start at 1, so 0 means nothing played here yet, and stopping it does nothing.
    openChannels_[channel] = 0;
    return channel;
}

void NullAudioBackend::CloseSourceChannel(AudioSourceChannel channel) {
    auto it = openChannels_.find(channel);
    if (it == openChannels_.end()) return;
    Stop(it->second);
    openChannels_.erase(it);
}

AudioVoiceId NullAudioBackend::PlayOnSource(AudioSourceChannel channel, const AudioClipPtr& clip,
                                            float volume, bool loop) {
    auto it = openChannels_.find(channel);
    if (it == openChannels_.end()) throw ArgumentException("The source channel is not open.", "channel");
    Stop(it->second);
    AudioVoiceId voice = Start(channel, clip, volume, loop, false);
    openChannels_[channel] = voice;
    return voice;
}

AudioVoiceId NullAudioBackend::Start(AudioSourceChannel channel, const AudioClipPtr& clip, float volume,
                                     bool loop, bool oneShot) {
    if (!clip) throw ArgumentNullException("Value cannot be null.", "clip");
    // Ended voices are removed at the next play, which keeps the map from growing over a long run.
    PruneEnded();
    double now = Now();
    AudioVoiceId voice = nextVoice_++;
    voices_[voice] = Voice{now, static_cast<double>(clip->length()), loop, volume, channel};
    played_.push_back(AudioPlayRecord{clip->name(), volume, loop, oneShot, now, voice, channel});
    return voice;
}

bool NullAudioBackend::Alive(const Voice& v, double now) const {
    // A 2-second clip started at 10.0 still plays at 11.9 and has ended at 12.0. A looping voice
    // ends only when it is stopped.
    return v.loop || now - v.start < v.length;
}

void NullAudioBackend::PruneEnded() {
    // One reading for the whole pass, so all voices are judged at the same moment.
    double now = Now();
    std::erase_if(voices_, [&](const auto& kv) { return !Alive(kv.second, now); });
}

void NullAudioBackend::Stop(AudioVoiceId voice) {
    // An unknown id erases nothing, and the record of the play stays.
    voices_.erase(voice);
}

void NullAudioBackend::SetVolume(AudioVoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.volume = volume;
}

bool NullAudioBackend::IsPlaying(AudioVoiceId voice) const {
    auto it = voices_.find(voice);
    // The time is checked as well, because an ended voice stays in the map until the next play.
    return it != voices_.end() && Alive(it->second, Now());
}

void NullAudioBackend::StopAll() {
    voices_.clear();
}

std::vector<std::string> NullAudioBackend::PlayedNames() const {
    std::vector<std::string> names;
    names.reserve(played_.size());
    for (const auto& r : played_) names.push_back(r.clip);
    return names;
}

float NullAudioBackend::VolumeOf(AudioVoiceId voice) const {
    // A voice that IsPlaying reports is in the map, so at() finds it.
    return IsPlaying(voice) ? voices_.at(voice).volume : -1.0f;
}

}  // namespace engine
