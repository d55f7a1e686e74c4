#pragma once
#include "engine/core/Component.h"
#include "platform/BtnAdBase.h"

namespace game {

// Shows the white ad on every click.
class BtnWhiteAD : public engine::ComponentT<BtnWhiteAD, BtnAdBase> {
public:
    void OnClick() override;
};

}  // namespace game
