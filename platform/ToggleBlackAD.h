#pragma once
// Shows the black ad each time the toggle on its object is switched on.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"

namespace game {

class ToggleBlackAD : public engine::BehaviourT<ToggleBlackAD> {
public:
    ToggleBlackAD() = default;
    // A copy finds and subscribes its own toggle.
    ToggleBlackAD(const ToggleBlackAD& other) : engine::BehaviourT<ToggleBlackAD>(other) {}

    engine::Ref<engine::Toggle> toggle;

    void Start() override;
    void OnDestroy() override;

private:
    void OnValueChanged(bool isOn);
    engine::EventToken changeToken_ = 0;
};

}  // namespace game
