#pragma once
#include "assets/references/AssetReferenceT.h"
#include "engine/core/GameObject.h"

namespace assets {

// A reference to a scene object template.
class AssetReferenceSceneObject : public AssetReferenceT<engine::Ref<engine::GameObject>> {
public:
    using AssetReferenceT::AssetReferenceT;
};

}  // namespace assets
