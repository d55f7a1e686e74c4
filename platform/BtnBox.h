#pragma once
#include "engine/core/Component.h"
#include "platform/BtnAdBase.h"

namespace game {

// Shows the box ad on every click.
class BtnBox : public engine::ComponentT<BtnBox, BtnAdBase> {
public:
    void OnClick() override;
};

}  // namespace game
