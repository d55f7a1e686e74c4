/*
 * Ties the typed reference to the volume-texture kind; AssetReferenceT supplies loading and
 * validation.
 */
#pragma once
#include "assets/references/AssetReferenceT.h"
#include "assets/references/Texture3D.h"

namespace assets {

class AssetReferenceTexture3D : public AssetReferenceT<std::shared_ptr<Texture3D>> {
public:
    using AssetReferenceT::AssetReferenceT;
};

}  // namespace assets
