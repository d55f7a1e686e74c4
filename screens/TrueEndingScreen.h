#pragma once
// The true-ending screen of a mode, shown when the head is fixed. Its animation plays
// effect sounds through the sound controller.
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace game {

class TrueEndingScreen : public engine::BehaviourT<TrueEndingScreen> {
public:
    void PlayEffectSound(const engine::AudioClipPtr& clip);
};

}  // namespace game
