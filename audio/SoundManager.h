#pragma once
// The game's one sound controller: a looping music source and a one-shot effect source,
// and every clip the game plays.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class SoundManager : public engine::BehaviourT<SoundManager> {
public:
    static engine::Ref<SoundManager> instance;

    // Scale of every effect at play time, and of the music (see SetMasterVolume).
    float masterVolume = 1.0f;
    engine::Ref<engine::AudioSource> asBGM;
    engine::Ref<engine::AudioSource> asEffect;
    engine::AudioClipPtr blockRotSound;
    engine::AudioClipPtr melonRotSound;
    engine::AudioClipPtr bgm;
    engine::AudioClipPtr hardModeBgm;
    engine::AudioClipPtr trueEndBgm;
    engine::AudioClipPtr drop;
    engine::AudioClipPtr merge;
    engine::AudioClipPtr heartGainMerge;
    engine::AudioClipPtr blockOut;
    engine::AudioClipPtr confetti;
    engine::AudioClipPtr flip;

    void Awake() override;
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MethodTable* Methods() const override;

    // Plays once on the effect source, scaled by masterVolume; overlapping effects mix.
    void PlayEffectSound(const engine::AudioClipPtr& audioClip);
    void ToggleBGM(bool isPlayMusic);
    // Takes the track of the mode and starts it from the beginning, even if it was playing.
    void SwtichBgm(bool isHardMode);
    // The music source plays at (music level x master), so the master slider can lower and
    // raise the music again and calling it twice with one value changes nothing.
    void SetMasterVolume(float volume);
    // Sets the music level; the source plays it scaled by the master value.
    void SetMusicVolume(float volume);
    void SetSFXVolume(float volume);

    // The music level last set (before the master scale), for the settings panel.
    float GetMusicVolume() const;

private:
    void ApplyMusicVolume();
    float musicVolume_ = -1.0f;  // below 0: not chosen yet, the source's own volume counts
};

}  // namespace game
