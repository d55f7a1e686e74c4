#pragma once
// Plays through SDL2_mixer. One-shots take any free unreserved channel (so they mix, and
// the oldest is cut when all are busy); every source owns a reserved channel of its own.
// A deferred clip that is not made yet is made on a worker; its voice counts as playing at
// once and starts sounding, from its beginning, at the first Update after it is made, so
// the caller (the first frame) never waits for long music.
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend : public AudioBackend {
public:
    static constexpr int kSourceChannels = 16;
    static constexpr int kOneShotChannels = 32;

    // Opens the sound device; null with the reason in `error` when there is none.
    static std::unique_ptr<SdlMixerBackend> TryOpen(std::string* error = nullptr);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    const char* Name() const override { return "sdl_mixer"; }
    AudioVoiceId PlayOneShot(const AudioClipPtr& clip, float volume) override;
    AudioSourceChannel OpenSourceChannel() override;
    void CloseSourceChannel(AudioSourceChannel channel) override;
    AudioVoiceId PlayOnSource(AudioSourceChannel channel, const AudioClipPtr& clip, float volume,
                              bool loop) override;
    void Stop(AudioVoiceId voice) override;
    void SetVolume(AudioVoiceId voice, float volume) override;
    bool IsPlaying(AudioVoiceId voice) const override;
    void StopAll() override;
    void Update() override;

    int DeviceFrequency() const { return frequency_; }
    int DeviceChannels() const { return channels_; }

private:
    struct CachedChunk {
        std::weak_ptr<const AudioClip> clip;
        std::vector<uint8_t> pcm;  // device format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };

    SdlMixerBackend(int frequency, uint16_t format, int channels);
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
    // Plays on the channel (-1: a free one-shot channel) under `voice`, or a new voice id
    // when none is given (a deferred play keeps the id it was given).
    AudioVoiceId StartOn(int mixChannel, const AudioClipPtr& clip, float volume, bool loop, AudioVoiceId voice = 0);
    void Claim(int mixChannel, AudioVoiceId voice, const AudioClipPtr& clip);
    int ChannelOf(AudioVoiceId voice) const;
    void DropExpiredChunks();
    // A voice waiting for its clip to be made.
    struct Pending {
        AudioVoiceId voice;
        int mixChannel;  // a source's channel, or -1 for a one-shot
        AudioClipPtr clip;
        float volume;
        bool loop;
    };
    AudioVoiceId Defer(int mixChannel, const AudioClipPtr& clip, float volume, bool loop);
    void DropPendingOn(int mixChannel);

    int frequency_;
    uint16_t format_;
    int channels_;
    AudioVoiceId nextVoice_ = 1;
    std::vector<bool> sourceChannelOpen_;
    std::vector<AudioVoiceId> channelVoice_;  // per mixer channel: the voice it plays now
    std::vector<AudioClipPtr> channelClip_;   // keeps the playing clip's data alive
    std::unordered_map<AudioVoiceId, int> voiceChannel_;
    std::unordered_map<uint64_t, CachedChunk> chunks_;
    bool warnedNoSourceChannel_ = false;
    std::vector<Pending> pending_;
    // Clips being made; joined before the device closes.
    std::vector<std::future<void>> making_;
};

}  // namespace engine
