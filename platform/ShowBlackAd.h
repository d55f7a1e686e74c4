#pragma once
#include "engine/core/Component.h"
#include "platform/ShowAdBase.h"

namespace game {

// Shows the black ad each time it is enabled in a loaded scene.
class ShowBlackAd : public engine::ComponentT<ShowBlackAd, ShowAdBase> {
public:
    void CallAd() override;
};

}  // namespace game
