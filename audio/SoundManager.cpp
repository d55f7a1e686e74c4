/*
 * Drives a looping music source and a one-shot effect source, and is reached through the static
 * instance that Awake sets. Start configures both sources and begins the normal track. The music
 * level is kept apart from the master value, and the source gets their product; effects take the
 * master value as each one is played.
 */
#include "audio/SoundManager.h"

namespace game {

engine::Ref<SoundManager> SoundManager::instance;

void SoundManager::Awake() {
    instance = this;
}

void SoundManager::Start() {
    if (asBGM) {
        asBGM->SetLoop(true);
        asBGM->SetClip(bgm);
        asBGM->Play();
    }
    if (asEffect) asEffect->SetLoop(false);
}

void SoundManager::RemapReferences(const engine::CloneMap& map) {
    // A cloned manager must drive the sources of its own copy, not the original's.
    map.Remap(asBGM);
    map.Remap(asEffect);
}

const engine::MethodTable* SoundManager::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable()
            .Add("ToggleBGM", &SoundManager::ToggleBGM)
            .Add("SwtichBgm", &SoundManager::SwtichBgm)
            .Add("SetMasterVolume", &SoundManager::SetMasterVolume, 0.0f, 1.0f)
            .Add("SetMusicVolume", &SoundManager::SetMusicVolume, 0.0f, 1.0f)
            .Add("SetSFXVolume", &SoundManager::SetSFXVolume, 0.0f, 1.0f);
    return &table;
}

void SoundManager::PlayEffectSound(const engine::AudioClipPtr& audioClip) {
    if (asEffect && audioClip) asEffect->PlayOneShot(audioClip, masterVolume);
}

void SoundManager::ToggleBGM(bool isPlayMusic) {
    if (!asBGM) return;
    if (isPlayMusic)
        asBGM->Play();
    else
        asBGM->Stop();
}

void SoundManager::SwtichBgm(bool isHardMode) {
    if (!asBGM) return;
    asBGM->SetClip(isHardMode ? hardModeBgm : bgm);
    asBGM->Play();
}

float SoundManager::GetMusicVolume() const {
    if (musicVolume_ >= 0) return musicVolume_;
    return asBGM ? asBGM->volume() : 1.0f;
}

void SoundManager::ApplyMusicVolume() {
    if (asBGM) asBGM->SetVolume(musicVolume_ * masterVolume);
}

void SoundManager::SetMasterVolume(float volume) {
    // Fixes the unscaled level before the source is changed: with a source at 0.8, master 0.5
    // plays 0.4, and master 1.0 then brings back 0.8 instead of taking 0.4 as the level.
    musicVolume_ = GetMusicVolume();
    masterVolume = volume;
    ApplyMusicVolume();
}

void SoundManager::SetMusicVolume(float volume) {
    musicVolume_ = volume;
    ApplyMusicVolume();
}

void SoundManager::SetSFXVolume(float volume) {
    if (asEffect) asEffect->SetVolume(volume);
}

}  // namespace game
