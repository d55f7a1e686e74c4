#pragma once
#include "assets/references/AssetReferenceT.h"
#include "engine/render/Texture.h"

namespace assets {

// The engine's textures are all two-dimensional images.
class AssetReferenceTexture2D : public AssetReferenceT<std::shared_ptr<engine::Texture>> {
public:
    using AssetReferenceT::AssetReferenceT;
};

}  // namespace assets
