#pragma once
#include "engine/core/Component.h"
#include "platform/BtnAdBase.h"

namespace game {

// Shows the black ad on every click.
class BtnBlackAD : public engine::ComponentT<BtnBlackAD, BtnAdBase> {
public:
    void OnClick() override;
};

}  // namespace game
