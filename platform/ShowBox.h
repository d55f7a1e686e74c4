#pragma once
#include "engine/core/Component.h"
#include "platform/ShowAdBase.h"

namespace game {

// Shows the box ad each time it is enabled in a loaded scene.
class ShowBox : public engine::ComponentT<ShowBox, ShowAdBase> {
public:
    void CallAd() override;
};

}  // namespace game
