#pragma once
// The lasting marks of a fixed head, read on the first frame and when a title screen is
// shown: the watermelon takes its gold look once "Gold" is stored, the title pumpkin plays
// the jack-o'-lantern animation once "JackOLantern" is.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"

namespace game {

class GoldWatermelonSpriteChanger : public engine::BehaviourT<GoldWatermelonSpriteChanger> {
public:
    std::shared_ptr<engine::Sprite> changeSprite;

    void Start() override;
    // Virtual so that the first frame runs the hard-mode check on the hard-mode variant.
    virtual void CheckGoldSpriteChange();

protected:
    // Whether the fixed head's result marker is stored under `key`.
    static bool MarkStored(const char* key);
};

class GoldWatermelonSpriteChanger_HardMode
    : public engine::ComponentT<GoldWatermelonSpriteChanger_HardMode, GoldWatermelonSpriteChanger> {
public:
    engine::Ref<engine::Animator> AnimatorComp;

    void CheckGoldSpriteChange() override;
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(AnimatorComp); }
};

}  // namespace game
