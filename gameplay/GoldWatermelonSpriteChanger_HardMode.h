#pragma once
// The hard-mode mark: the title pumpkin plays the jack-o'-lantern animation once
// "JackOLantern" is stored.
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "gameplay/GoldWatermelonSpriteChanger.h"

namespace game {

class GoldWatermelonSpriteChanger_HardMode
    : public engine::ComponentT<GoldWatermelonSpriteChanger_HardMode, GoldWatermelonSpriteChanger> {
public:
    engine::Ref<engine::Animator> AnimatorComp;

    void CheckGoldSpriteChange() override;
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(AnimatorComp); }
};

}  // namespace game
