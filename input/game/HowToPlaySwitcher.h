#pragma once
// Swaps the how-to-play picture between the keyboard and the gamepad version.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class HowToPlaySwitcher final : public engine::BehaviourT<HowToPlaySwitcher> {
public:
    bool _isGamepadMode = false;
    engine::Ref<engine::GameObject> KeyTuto;
    engine::Ref<engine::GameObject> PadTuto;

    void OnPadUsed();
    void OnKeyMouseUsed();

    const engine::MethodTable* Methods() const override;
    void RemapReferences(const engine::CloneMap& map) override {
        map.Remap(KeyTuto);
        map.Remap(PadTuto);
    }
};

}  // namespace game
