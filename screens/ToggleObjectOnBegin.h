#pragma once
// Shows one list of objects and then hides another, on creation and when asked again.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "gameplay/PlayScreens.h"

namespace game {

class ToggleObjectOnBegin : public engine::BehaviourT<ToggleObjectOnBegin>, public ITitleToggles {
public:
    std::vector<engine::Ref<engine::GameObject>> ActiveOnStart;
    std::vector<engine::Ref<engine::GameObject>> InactiveOnStart;

    void Awake() override { ToggleOnBegin(); }
    // Showing first, so an object in both lists ends hidden.
    void ToggleOnBegin() override;
};

}  // namespace game
