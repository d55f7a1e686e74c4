#pragma once
// The typed asset references: each names the kind of asset it loads.
#include <memory>
#include <string>

#include "assets/references/AssetReferenceT.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace assets {

// The engine packs no sprite atlases and has no volume textures; these name the kinds so
// that references to such assets can be declared and validated. No asset of them exists in
// this system.
class SpriteAtlas {};
class Texture3D {};

class AssetReferenceSprite : public AssetReferenceT<std::shared_ptr<engine::Sprite>> {
public:
    using AssetReferenceT::AssetReferenceT;
};

// A sprite found inside a sprite atlas: it loads as a sprite and validates the atlas.
class AssetReferenceAtlasedSprite : public AssetReferenceT<std::shared_ptr<engine::Sprite>> {
public:
    using AssetReferenceT::AssetReferenceT;

    bool ValidateAsset(const BoxedValue& obj) const override {
        return obj.Type() && obj.Type()->IsOrDerivesFrom(ResultTypeOf<std::shared_ptr<SpriteAtlas>>());
    }
    bool ValidateAsset(const std::string& path) const override { return false; }
};

class AssetReferenceTexture : public AssetReferenceT<std::shared_ptr<engine::Texture>> {
public:
    using AssetReferenceT::AssetReferenceT;
};

// The engine's textures are all two-dimensional images.
class AssetReferenceTexture2D : public AssetReferenceT<std::shared_ptr<engine::Texture>> {
public:
    using AssetReferenceT::AssetReferenceT;
};

class AssetReferenceTexture3D : public AssetReferenceT<std::shared_ptr<Texture3D>> {
public:
    using AssetReferenceT::AssetReferenceT;
};

// A reference to a scene object template.
class AssetReferenceSceneObject : public AssetReferenceT<engine::Ref<engine::GameObject>> {
public:
    using AssetReferenceT::AssetReferenceT;
};

}  // namespace assets
