#pragma once
// A component that shows one ad per click of the button on its object.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace game {

class BtnAdBase : public engine::Behaviour {
public:
    BtnAdBase() = default;
    // A copy finds and subscribes its own button.
    BtnAdBase(const BtnAdBase& other) : engine::Behaviour(other) {}

    engine::Ref<engine::Button> btn;

    virtual void OnClick() = 0;
    void Start() override;
    void OnDestroy() override;

private:
    engine::EventToken clickToken_ = 0;
};

}  // namespace game
