#pragma once
// A component that shows one ad per click of the button on its object.
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "platform/ADManager.h"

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

// The kinds differ only by the ad a click shows.
template <class Kind, void (*Show)()>
class BtnAdKind : public engine::ComponentT<Kind, BtnAdBase> {
public:
    void OnClick() override { Show(); }
};

class BtnBlackAD : public BtnAdKind<BtnBlackAD, &ADManager::Instance::ShowBlackAd> {};
class BtnWhiteAD : public BtnAdKind<BtnWhiteAD, &ADManager::Instance::ShowWhiteAd> {};
class BtnBox : public BtnAdKind<BtnBox, &ADManager::Instance::ShowBox> {};

}  // namespace game
