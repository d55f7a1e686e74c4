#pragma once
// The heart-quest popup. For now it shows for `delayTime` seconds of game time and hides
// again; the per-level texts, heart amounts and the pop animation come with the popup work.
#include "engine/core/Behaviour.h"

namespace game {

class QuestClearPopup : public engine::BehaviourT<QuestClearPopup> {
public:
    float delayTime = 1.5f;

    void Play(int maxLevel);
    void Popdown();
    const engine::MethodTable* Methods() const override;
};

}  // namespace game
