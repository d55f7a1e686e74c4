/*
 * Looks up title screen clips by name and plays the screen's own source at the effect volume.
 */
#include "screens/TitleSounds.h"

#include <string>

#include "audio/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

// The first clip with the name wins, and null entries are skipped. Callers must handle a null
// result.
engine::AudioClipPtr FindTitleSound(const std::vector<engine::AudioClipPtr>& sounds, std::string_view name,
                                    const engine::GameObject* screen) {
    for (const auto& clip : sounds)
        if (clip && clip->name() == name) return clip;
    engine::Log::Warning("Title screen \"" + (screen ? screen->name() : std::string()) +
                         "\" has no sound \"" + std::string(name) + "\"");
    return nullptr;
}

void PlayTitleScream(engine::AudioSource* source) {
    if (!source) return;
    SoundManager* sm = SoundManager::instance.get();
    // Without a sound manager or its effect source, the source keeps its own volume.
    if (sm && sm->asEffect) source->SetVolume(sm->asEffect->volume());
    source->Play();
}

}  // namespace game
