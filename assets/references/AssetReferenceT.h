#pragma once
// An asset reference of one result type (std::shared_ptr<X> for assets of the resource
// store, engine::Ref<X> for scene objects). It validates objects of that type only.
#include "assets/references/AssetReference.h"

namespace assets {

template <class TObject>
class AssetReferenceT : public AssetReference {
public:
    using AssetReference::AssetReference;
    using AssetReference::LoadAssetAsync;

    AsyncOperationHandle<TObject> LoadAssetAsync() { return AssetReference::LoadAssetAsync<TObject>(); }
    AsyncOperationHandle<TObject> LoadAsset() { return LoadAssetAsync(); }

    // True for an object whose runtime type is the reference's type or derives from it.
    bool ValidateAsset(const BoxedValue& obj) const override {
        return obj.Type() && obj.Type()->IsOrDerivesFrom(ResultTypeOf<TObject>());
    }
    // Paths cannot be checked at run time.
    bool ValidateAsset(const std::string& path) const override { return false; }
};

}  // namespace assets
