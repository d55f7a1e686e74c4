/*
 * Turns a scene object's play, stop and volume calls into calls on the active back end, and
 * remembers the voice ids it gets back. Those ids and the channel number mean something only to
 * the back end that issued them, so calls that change playback first run SyncBackend, which
 * compares generations and forgets stale ones. The channel is opened at the first Play and kept
 * until the source is destroyed or the back end changes.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// The channel and voices keep their defaults, so the copy cannot stop or close what belongs to the
// original.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentT<AudioSource>(other), clip_(other.clip_), loop_(other.loop_), volume_(other.volume_) {}

AudioSource::~AudioSource() {
    ReleaseChannel();
}

void AudioSource::SyncBackend() {
    if (generation_ == AudioSystem::Generation()) return;
    generation_ = AudioSystem::Generation();
    hasChannel_ = false;
    channel_ = -1;
    voice_ = 0;
    oneShots_.clear();
}

void AudioSource::ReleaseChannel() {
    if (!hasChannel_) return;
    // A channel of a replaced back end is not closed, since the same number may now belong to
    // another source.
    if (generation_ == AudioSystem::Generation()) AudioSystem::Backend().CloseSourceChannel(channel_);
    hasChannel_ = false;
    channel_ = -1;
    voice_ = 0;
}

// Runs before each new one-shot and each volume change, so finished sounds do not pile up in the
// list.
void AudioSource::PruneOneShots() {
    AudioBackend& backend = AudioSystem::Backend();
    std::erase_if(oneShots_, [&](const OneShot& s) { return !backend.IsPlaying(s.voice); });
}

bool AudioSource::CanPlay(const char* what) const {
    GameObject* go = gameObject();
    // A source without a game object passes this check.
    if (go && (!IsAlive() || go->isTemplate() || !go->activeInHierarchy())) {
        Log::Warning(std::string(what) + ": cannot play a disabled audio source");
        return false;
    }
    return true;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    SyncBackend();
    AudioBackend& backend = AudioSystem::Backend();
    if (voice_) backend.SetVolume(voice_, volume_);
    PruneOneShots();
    // Each one-shot keeps its own scale: at scale 0.4, a new source volume of 0.5 gives 0.2.
    for (const OneShot& s : oneShots_) backend.SetVolume(s.voice, volume_ * s.scale);
}

void AudioSource::Play() {
    if (!clip_ || !CanPlay("Play")) return;
    SyncBackend();
    AudioBackend& backend = AudioSystem::Backend();
    if (!hasChannel_) {
        channel_ = backend.OpenSourceChannel();
        // Set even when the back end answers -1 for want of a free channel, so it is not asked
        // again at each Play.
        hasChannel_ = true;
    }
    // On channel -1 a new play does not replace the old one, so the old voice is stopped
    // explicitly.
    if (voice_) backend.Stop(voice_);
    voice_ = backend.PlayOnSource(channel_, clip_, volume_, loop_);
}

void AudioSource::Stop() {
    SyncBackend();
    AudioBackend& backend = AudioSystem::Backend();
    if (voice_) backend.Stop(voice_);
    voice_ = 0;
    for (const OneShot& s : oneShots_) backend.Stop(s.voice);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    if (!voice_ || generation_ != AudioSystem::Generation()) return false;
    return AudioSystem::Backend().IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) {
        Log::Warning("PlayOneShot was called with a null audio clip");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    SyncBackend();
    PruneOneShots();
    // The scale has no upper limit, just the product: 3.0 at volume 0.2 plays at 0.6.
    float scale = std::max(volumeScale, 0.0f);
    AudioVoiceId voice = AudioSystem::Backend().PlayOneShot(clip, std::clamp(volume_ * scale, 0.0f, 1.0f));
    if (voice) oneShots_.push_back(OneShot{voice, scale});
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    // Closing the channel does not end the one-shots, so Stop has to do it.
    Stop();
    ReleaseChannel();
}

}  // namespace engine
