/*
 * Loads an asset by its resource path and completes the operation within the same Consume call, so
 * no later step is needed. Consume passes what LoadByPath returns to Finish, which turns an empty
 * asset into a failure.
 */
#include "assets/providers/ObjectProvider.h"

#include <fmt/format.h>

#include "assets/IProviderOperation.h"
#include "engine/core/Object.h"
#include "engine/resources/Resources.h"

namespace assets {

void ObjectProvider::Consume(IProviderOperation& operation) { Finish(operation, LoadByPath(*operation.Location())); }

const engine::TypeInfo* ObjectProvider::GetDefaultType(const IZeltLocation& location) {
    // Falls back to the base object type when the location names none.
    return location.AssetType() ? location.AssetType() : &engine::TypeOf<engine::Object>();
}

bool ObjectProvider::CanProvide(const engine::TypeInfo*, const IZeltLocation* location) {
    // The requested type is ignored; the location itself must carry both an asset type and a
    // resource path.
    return location && location->AssetType() && location->ResourcesPath().has_value();
}

engine::AnyAsset ObjectProvider::LoadByPath(const IZeltLocation& location) {
    // Without a resource path there is nothing to look up.
    if (!location.ResourcesPath()) return {};
    return engine::Resources::Load(*location.ResourcesPath(), location.AssetType());
}

void ObjectProvider::Finish(IProviderOperation& operation, const engine::AnyAsset& asset) {
    if (asset) {
        // The object is boxed with the asset's own runtime type, not the type the location asked
        // for.
        operation.ProviderComplete(BoxedValue::FromShared(asset.object(), *asset.type()), true, std::exception_ptr());
    } else {
        operation.ProviderComplete(BoxedValue(), false, fmt::format("can not load {0}", operation.Location()->ToString()));
    }
}

}  // namespace assets
