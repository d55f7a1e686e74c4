#pragma once
// Keeps one event system working: when enabled, its event system stays active only if no
// other one is active already.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"

namespace game {

class EventSystemCtrl final : public engine::BehaviourT<EventSystemCtrl> {
public:
    // Set in the scene, or the first one on this object or below it.
    engine::Ref<engine::EventSystem> es;

    void OnEnable() override;
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(es); }
};

}  // namespace game
