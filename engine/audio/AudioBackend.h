#pragma once
// What plays sound. A "voice" is one playing instance of a clip, named by an id that is
// never reused; a "source channel" is a slot a source owns so its own plays replace each
// other while one-shots mix freely beside them.
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

using AudioVoiceId = uint64_t;   // 0: no voice
using AudioSourceChannel = int;  // -1: none

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* Name() const = 0;

    // Plays the clip once, mixed with everything else playing.
    virtual AudioVoiceId PlayOneShot(const AudioClipPtr& clip, float volume) = 0;

    virtual AudioSourceChannel OpenSourceChannel() = 0;
    virtual void CloseSourceChannel(AudioSourceChannel channel) = 0;
    // Starts the clip from the beginning on the channel, replacing what it played before.
    virtual AudioVoiceId PlayOnSource(AudioSourceChannel channel, const AudioClipPtr& clip, float volume,
                                      bool loop) = 0;

    // The calls below ignore voices that have ended or never existed.
    virtual void Stop(AudioVoiceId voice) = 0;
    virtual void SetVolume(AudioVoiceId voice, float volume) = 0;
    virtual bool IsPlaying(AudioVoiceId voice) const = 0;
    virtual void StopAll() = 0;
    // Called once a frame (AudioPump): a back end that starts some voices late (a clip
    // still being made) starts them here.
    virtual void Update() {}
};

}  // namespace engine
