#pragma once
// Hides the image on its object for good: disabled and fully transparent. It belongs on
// an object with an image; one is added when there is none.
#include "engine/core/Behaviour.h"

namespace game {

class ADHideImage : public engine::BehaviourT<ADHideImage> {
public:
    void Awake() override;
};

}  // namespace game
