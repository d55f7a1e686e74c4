#pragma once
// The lasting mark of a fixed head: the watermelon takes its gold look once "Gold" is stored.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"

namespace game {

class GoldWatermelonSpriteChanger : public engine::BehaviourT<GoldWatermelonSpriteChanger> {
public:
    std::shared_ptr<engine::Sprite> changeSprite;

    void Start() override;
    // Virtual so that the first frame runs the hard-mode check on the hard-mode variant.
    virtual void CheckGoldSpriteChange();
};

}  // namespace game
