#pragma once
// Loads a location's asset from the resource store by its resource path and asset type.
#include "assets/ZeltProvider.h"
#include "engine/resources/AnyAsset.h"

namespace assets {

class ObjectProvider : public ZeltProvider {
public:
    // Loads and completes at once: with the asset, or failing with "can not load {0}".
    void Consume(IProviderOperation& operation) override;
    void Init(ZeltManager& manager) override {}
    // The location's asset type, or the engine's base object type when it has none.
    const engine::TypeInfo* GetDefaultType(const IZeltLocation& location) override;
    // Any requested type: the location only needs an asset type and a resource path.
    bool CanProvide(const engine::TypeInfo* type, const IZeltLocation* location) override;

protected:
    // The asset at the location's resource path and of its asset type; empty when none.
    static engine::AnyAsset LoadByPath(const IZeltLocation& location);
    static void Finish(IProviderOperation& operation, const engine::AnyAsset& asset);
};

}  // namespace assets
