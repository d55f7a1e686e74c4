/*
 * Forwards a clip to the sound manager, doing nothing when there is none.
 */
#include "screens/TrueEndingScreen.h"

#include "audio/SoundManager.h"

namespace game {

void TrueEndingScreen::PlayEffectSound(const engine::AudioClipPtr& clip) {
    if (SoundManager::instance) SoundManager::instance->PlayEffectSound(clip);
}

}  // namespace game
