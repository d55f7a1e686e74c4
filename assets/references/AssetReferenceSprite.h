/*
 * Ties the typed reference to sprites, with loading and validation inherited unchanged from
 * AssetReferenceT.
 */
#pragma once
#include "assets/references/AssetReferenceT.h"
#include "engine/render/Sprite.h"

namespace assets {

class AssetReferenceSprite : public AssetReferenceT<std::shared_ptr<engine::Sprite>> {
public:
    using AssetReferenceT::AssetReferenceT;
};

}  // namespace assets
