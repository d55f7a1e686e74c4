#pragma once
// Plays nothing and records every play, for tests and the headless driver. Whether a voice
// still plays is computed from a clock (seconds) rather than from a device, so a test that
// drives the clock gets the same answers on every run.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct AudioPlayRecord {
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool oneShot = false;  // false: played by a source on its own channel
    double time = 0.0;     // clock reading when it started
    AudioVoiceId voice = 0;
    AudioSourceChannel channel = -1;
};

class NullAudioBackend : public AudioBackend {
public:
    using Clock = std::function<double()>;

    // Without a clock, the current runtime's real time (fixed steps when headless).
    explicit NullAudioBackend(Clock clock = {});

    void SetClock(Clock clock);
    double Now() const;

    const char* Name() const override { return "null"; }
    AudioVoiceId PlayOneShot(const AudioClipPtr& clip, float volume) override;
    AudioSourceChannel OpenSourceChannel() override;
    void CloseSourceChannel(AudioSourceChannel channel) override;
    AudioVoiceId PlayOnSource(AudioSourceChannel channel, const AudioClipPtr& clip, float volume,
                              bool loop) override;
    void Stop(AudioVoiceId voice) override;
    void SetVolume(AudioVoiceId voice, float volume) override;
    bool IsPlaying(AudioVoiceId voice) const override;
    void StopAll() override;

    const std::vector<AudioPlayRecord>& Played() const { return played_; }
    // Names of the played clips, in order.
    std::vector<std::string> PlayedNames() const;
    void ClearRecords() { played_.clear(); }
    // Current volume of a voice that plays; -1 when it does not.
    float VolumeOf(AudioVoiceId voice) const;
    int OpenChannelCount() const { return static_cast<int>(openChannels_.size()); }

private:
    struct Voice {
        double start;
        double length;
        bool loop;
        float volume;
        AudioSourceChannel channel;
    };

    AudioVoiceId Start(AudioSourceChannel channel, const AudioClipPtr& clip, float volume, bool loop,
                       bool oneShot);
    bool Alive(const Voice& v, double now) const;
    void PruneEnded();

    Clock clock_;
    AudioVoiceId nextVoice_ = 1;
    AudioSourceChannel nextChannel_ = 0;
    std::unordered_map<AudioVoiceId, Voice> voices_;
    std::unordered_map<AudioSourceChannel, AudioVoiceId> openChannels_;
    std::vector<AudioPlayRecord> played_;
};

}  // namespace engine
