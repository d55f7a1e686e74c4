/*
 * Ties the typed reference to the engine's textures; its behaviour comes from AssetReferenceT.
 */
#pragma once
#include "assets/references/AssetReferenceT.h"
#include "engine/render/Texture.h"

namespace assets {

class AssetReferenceTexture : public AssetReferenceT<std::shared_ptr<engine::Texture>> {
public:
    using AssetReferenceT::AssetReferenceT;
};

}  // namespace assets
