#pragma once
// Sound helpers of the two title screens.
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

// The clip of that name among `sounds`; null (with a warning naming the screen) when none.
engine::AudioClipPtr FindTitleSound(const std::vector<engine::AudioClipPtr>& sounds, std::string_view name,
                                    const engine::GameObject* screen);
// The screen's own source takes the effect volume, then plays its clip (the scream).
void PlayTitleScream(engine::AudioSource* source);

}  // namespace game
