#pragma once
#include "assets/references/AssetReferenceT.h"
#include "assets/references/SpriteAtlas.h"
#include "engine/render/Sprite.h"

namespace assets {

// A sprite found inside a sprite atlas: it loads as a sprite and validates the atlas.
class AssetReferenceAtlasedSprite : public AssetReferenceT<std::shared_ptr<engine::Sprite>> {
public:
    using AssetReferenceT::AssetReferenceT;

    bool ValidateAsset(const BoxedValue& obj) const override {
        return obj.Type() && obj.Type()->IsOrDerivesFrom(ResultTypeOf<std::shared_ptr<SpriteAtlas>>());
    }
    bool ValidateAsset(const std::string& path) const override { return false; }
};

}  // namespace assets
