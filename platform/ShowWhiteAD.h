#pragma once
#include "engine/core/Component.h"
#include "platform/ShowAdBase.h"

namespace game {

// Shows the white ad each time it is enabled in a loaded scene.
class ShowWhiteAD : public engine::ComponentT<ShowWhiteAD, ShowAdBase> {
public:
    void CallAd() override;
};

}  // namespace game
