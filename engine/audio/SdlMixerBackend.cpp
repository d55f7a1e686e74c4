/*
 * Plays clips on SDL_mixer's channels: the first block is reserved for sources and the rest serve
 * one-shots. Plays go through StartOn, which starts a ready clip at once and hands any other to
 * Defer; a worker then makes the samples and Update starts the sound under the voice id already
 * given out. Converted clips are cached by clip id. Claim keeps three tables in step, the voice
 * and the clip on each channel and the channel of each voice, so a voice that lost its channel is
 * no longer found.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTrace.h"

namespace engine {

namespace {
constexpr int kTotalChannels = SdlMixerBackend::kSourceChannels + SdlMixerBackend::kOneShotChannels;

// MIX_MAX_VOLUME is 128, so 0.5 becomes 64.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

// Each failing step undoes the ones before it, so a null result leaves neither device nor
// subsystem open. On success the destructor takes over that duty.
std::unique_ptr<SdlMixerBackend> SdlMixerBackend::TryOpen(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::unique_ptr<SdlMixerBackend>();
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("SDL audio: ") + SDL_GetError());
    if (Mix_OpenAudio(AudioClip::kDefaultFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        std::string why = std::string("Mix_OpenAudio: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    // The device may have opened with other settings than those requested, and clips must be
    // converted to what it really uses.
    int frequency = 0;
    uint16_t format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        std::string why = std::string("Mix_QuerySpec: ") + Mix_GetError();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(frequency, format, channels));
}

SdlMixerBackend::SdlMixerBackend(int frequency, uint16_t format, int channels)
    : frequency_(frequency),
      format_(format),
      channels_(channels),
      sourceChannelOpen_(kSourceChannels, false),
      channelVoice_(kTotalChannels, 0),
      channelClip_(kTotalChannels) {
    Mix_AllocateChannels(kTotalChannels);
    // Reserved channels are never picked for "any free channel", so sources keep theirs.
    Mix_ReserveChannels(kSourceChannels);
}

// Members are destroyed after this body, and a future from std::async waits for its task, so
// closing can block until running workers finish.
SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    // Channels are halted by now, so no chunk is in use. The samples are not freed here: they
    // belong to the cache entries and go with them.
    for (auto& [id, cached] : chunks_) Mix_FreeChunk(cached.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The cache refers to clips weakly, so a converted copy does not keep its clip alive. The copy
// goes at the first new conversion after the clip's last owner lets go.
void SdlMixerBackend::DropExpiredChunks() {
    // A clip on a channel is held by channelClip_, so an expired clip is on no channel.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second.clip.expired()) {
            Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const AudioClipPtr& clip) {
    auto found = chunks_.find(clip->id());
    if (found != chunks_.end()) return found->second.chunk;
    DropExpiredChunks();
    // Converting clips to the device's format.
    StartupTrace::Scope trace("sound_chunks");

    bool isFloat = clip->format() == AudioSampleFormat::Float32;
    const uint8_t* src = isFloat ? reinterpret_cast<const uint8_t*>(clip->FloatData().data())
                                 : reinterpret_cast<const uint8_t*>(clip->Int16Data().data());
    size_t srcBytes =
        isFloat ? clip->FloatData().size() * sizeof(float) : clip->Int16Data().size() * sizeof(int16_t);

    SDL_AudioCVT cvt;
    // The result is 0 when the clip already fits the device, 1 when it must be converted and
    // negative on failure.
    int built =
        SDL_BuildAudioCVT(&cvt, isFloat ? AUDIO_F32SYS : AUDIO_S16SYS, static_cast<Uint8>(clip->channels()),
                          clip->frequency(), format_, static_cast<Uint8>(channels_), frequency_);
    if (built < 0)
        throw InvalidOperationException(std::string("Cannot convert clip: ") + SDL_GetError(), "clip");

    CachedChunk cached;
    cached.clip = clip;
    // SDL converts in place, so the buffer needs room for the largest stage: 1000 source bytes
    // with a len_mult of 2 take 2000 bytes.
    cached.pcm.resize(srcBytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(cached.pcm.data(), src, srcBytes);
    if (built == 1) {
        cvt.buf = cached.pcm.data();
        cvt.len = static_cast<int>(srcBytes);
        if (SDL_ConvertAudio(&cvt) != 0)
            throw InvalidOperationException(std::string("Cannot convert clip: ") + SDL_GetError(), "clip");
        // The converted sound can be shorter than the buffer, and the leftover bytes would be
        // played as sound.
        cached.pcm.resize(static_cast<size_t>(cvt.len_cvt));
    }
    // The chunk points into pcm without copying it, so from here on pcm must not be resized and
    // must live as long as the chunk.
    cached.chunk = Mix_QuickLoad_RAW(cached.pcm.data(), static_cast<Uint32>(cached.pcm.size()));
    if (!cached.chunk)
        throw InvalidOperationException(std::string("Cannot load clip: ") + Mix_GetError(), "clip");
    Mix_Chunk* chunk = cached.chunk;
    chunks_.emplace(clip->id(), std::move(cached));
    return chunk;
}

// Voice 0 clears the channel. The previous voice is erased from the lookup first, so a late Stop
// or SetVolume for it cannot hit the sound that took its place.
void SdlMixerBackend::Claim(int mixChannel, AudioVoiceId voice, const AudioClipPtr& clip) {
    auto idx = static_cast<size_t>(mixChannel);
    voiceChannel_.erase(channelVoice_[idx]);
    channelVoice_[idx] = voice;
    channelClip_[idx] = clip;
    if (voice != 0) voiceChannel_[voice] = mixChannel;
}

AudioVoiceId SdlMixerBackend::Defer(int mixChannel, const AudioClipPtr& clip, float volume, bool loop) {
    DropPendingOn(mixChannel);
    if (mixChannel >= 0) {
        // The source's channel stops what it played before, as a play would.
        Mix_HaltChannel(mixChannel);
        // Done after the halt, because once the clip is let go its chunk may be freed.
        Claim(mixChannel, 0, nullptr);
    }
    AudioVoiceId voice = nextVoice_++;
    pending_.push_back(Pending{voice, mixChannel, clip, volume, loop});
    // The captured pointer keeps the clip alive until the worker is done. The future is stored
    // because destroying it here would wait for the worker. A second play of the same unmade clip
    // adds a worker that waits inside Prepare.
    making_.push_back(std::async(std::launch::async, [clip] { clip->Prepare(); }));
    return voice;
}

// One-shots wait with channel -1 and do not replace each other, so they are left alone.
void SdlMixerBackend::DropPendingOn(int mixChannel) {
    if (mixChannel < 0) return;
    std::erase_if(pending_, [&](const Pending& p) { return p.mixChannel == mixChannel; });
}

void SdlMixerBackend::Update() {
    // Workers whose clip is made are done; one still making a clip nobody waits for any
    // more is left to finish (never waited for here).
    std::erase_if(making_,
                  [](const std::future<void>& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    if (pending_.empty()) return;
    // Ready plays leave the queue before any is started, because StartOn changes pending_ itself.
    // A ready clip stays ready, so StartOn does not defer it again under a new id.
    std::vector<Pending> ready;
    std::erase_if(pending_, [&](const Pending& p) {
        if (!p.clip->IsReady()) return false;
        ready.push_back(p);
        return true;
    });
    // The caller holds the voice id it was given at the play.
    for (const Pending& p : ready) StartOn(p.mixChannel, p.clip, p.volume, p.loop, p.voice);
}

AudioVoiceId SdlMixerBackend::StartOn(int mixChannel, const AudioClipPtr& clip, float volume, bool loop,
                                      AudioVoiceId voice) {
    if (!clip) throw ArgumentNullException("Value cannot be null.", "clip");
    // Going on would make the samples right here and block the caller.
    if (!clip->IsReady()) return Defer(mixChannel, clip, volume, loop);
    // A play still waiting for this channel is older than this one and would cut it off once its
    // clip was made.
    DropPendingOn(mixChannel);
    Mix_Chunk* chunk = ChunkFor(clip);
    int loops = loop ? -1 : 0;
    int played = -1;
    if (mixChannel >= 0) {
        played = Mix_PlayChannel(mixChannel, chunk, loops);
    } else {
        played = Mix_PlayChannel(-1, chunk, loops);
        if (played < 0) {
            // Every one-shot channel is busy: cut the oldest rather than drop the new sound.
            // Voice ids grow with each play, so the smallest is the oldest (the mixer's own
            // start times are too coarse to order sounds started in the same millisecond).
            int oldest = -1;
            // With voices 7, 5 and 9 playing, the channel of voice 5 is chosen. A deferred play
            // keeps the id from its request, so its age counts from then.
            for (int ch = kSourceChannels; ch < kTotalChannels; ++ch) {
                if (oldest < 0 ||
                    channelVoice_[static_cast<size_t>(ch)] < channelVoice_[static_cast<size_t>(oldest)])
                    oldest = ch;
            }
            Mix_HaltChannel(oldest);
            played = Mix_PlayChannel(oldest, chunk, loops);
        }
    }
    if (played < 0) return 0;
    // The mixer keeps volume per channel, so without this the sound would play at the volume of
    // the one before it.
    Mix_Volume(played, MixVolume(volume));
    // Update passes the id its caller already holds; a direct play gets a new one.
    if (voice == 0) voice = nextVoice_++;
    Claim(played, voice, clip);
    return voice;
}

AudioVoiceId SdlMixerBackend::PlayOneShot(const AudioClipPtr& clip, float volume) {
    return StartOn(-1, clip, volume, false);
}

AudioSourceChannel SdlMixerBackend::OpenSourceChannel() {
    for (int i = 0; i < kSourceChannels; ++i) {
        if (!sourceChannelOpen_[static_cast<size_t>(i)]) {
            sourceChannelOpen_[static_cast<size_t>(i)] = true;
            return i;
        }
    }
    if (!warnedNoSourceChannel_) {
        warnedNoSourceChannel_ = true;
        Log::Warning("All audio source channels are in use; further sources share the effect channels.");
    }
    return -1;
}

void SdlMixerBackend::CloseSourceChannel(AudioSourceChannel channel) {
    if (channel < 0 || channel >= kSourceChannels) return;
    // A waiting play would otherwise start later on a channel that is closed or has a new owner.
    DropPendingOn(channel);
    Mix_HaltChannel(channel);
    Claim(channel, 0, nullptr);
    sourceChannelOpen_[static_cast<size_t>(channel)] = false;
}

AudioVoiceId SdlMixerBackend::PlayOnSource(AudioSourceChannel channel, const AudioClipPtr& clip, float volume,
                                           bool loop) {
    // Channel -1 is let through: OpenSourceChannel gives it when the reserved channels run out.
    // Such a play takes a one-shot channel, may still loop, and can be cut when those are full.
    if (channel >= kSourceChannels || (channel >= 0 && !sourceChannelOpen_[static_cast<size_t>(channel)]))
        throw ArgumentException("The source channel is not open.", "channel");
    return StartOn(channel, clip, volume, loop);
}

// An ended voice keeps its entry until another play claims the channel, so a result of 0 or more
// does not mean that it still sounds.
int SdlMixerBackend::ChannelOf(AudioVoiceId voice) const {
    auto it = voiceChannel_.find(voice);
    return it == voiceChannel_.end() ? -1 : it->second;
}

void SdlMixerBackend::Stop(AudioVoiceId voice) {
    // A voice may be waiting rather than on a channel. Its worker goes on, and the finished
    // samples serve the next play of the clip.
    std::erase_if(pending_, [&](const Pending& p) { return p.voice == voice; });
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_HaltChannel(ch);
}

void SdlMixerBackend::SetVolume(AudioVoiceId voice, float volume) {
    // A waiting voice takes this volume when it starts.
    for (Pending& p : pending_)
        if (p.voice == voice) p.volume = volume;
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

bool SdlMixerBackend::IsPlaying(AudioVoiceId voice) const {
    // A waiting play counts as playing; otherwise its source would drop it from its one-shots
    // before it was heard.
    for (const Pending& p : pending_)
        if (p.voice == voice) return true;
    int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlMixerBackend::StopAll() {
    // Without this, Update would start the waiting sounds after everything was stopped.
    pending_.clear();
    Mix_HaltChannel(-1);
}

}  // namespace engine
