#pragma once
// Plays clips from a scene object: one clip of its own (Play/Stop, optionally looping, on
// a channel of its own) and any number of one-shots that mix over each other. Volume
// changes reach what is already playing.
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public ComponentT<AudioSource> {
public:
    AudioSource() = default;
    // A copy takes the settings, not what the original is playing.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // Takes effect at the next Play; what plays now goes on.
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    bool loop() const { return loop_; }
    // Takes effect at the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    // Clamped to [0, 1]; applies at once to the clip and one-shots playing.
    void SetVolume(float volume);

    // Starts the clip from the beginning (again, if it was playing). Without a clip, or on
    // an inactive object, nothing plays.
    void Play();
    // Stops the clip and this source's one-shots.
    void Stop();
    // Whether the clip started by Play still sounds (one-shots do not count). A clip that
    // does not loop stops by itself once its length has passed.
    bool isPlaying() const;
    // Plays `clip` once at volume() * volumeScale, mixed with whatever already plays.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        AudioVoiceId voice;
        float scale;
    };

    bool CanPlay(const char* what) const;
    // Drops voices and channels of a back end that has been replaced.
    void SyncBackend();
    void ReleaseChannel();
    void PruneOneShots();

    AudioClipPtr clip_;
    bool loop_ = false;
    float volume_ = 1.0f;

    uint64_t generation_ = 0;
    AudioSourceChannel channel_ = -1;
    bool hasChannel_ = false;
    AudioVoiceId voice_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
