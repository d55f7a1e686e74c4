/*
 * Resolves one load request through two lookups in the resource store, the second only when the
 * first gives nothing, and hands even an empty result to Finish.
 */
#include "assets/providers/ResourcesProvider.h"

#include "assets/IProviderOperation.h"
#include "engine/core/Object.h"
#include "engine/resources/Resources.h"

namespace assets {

void ResourcesProvider::Consume(IProviderOperation& operation) {
    const IZeltLocation& location = *operation.Location();
    engine::AnyAsset asset;
    if (location.InternalId()) asset = engine::Resources::Load(*location.InternalId(), &engine::TypeOf<engine::Object>());
    if (!asset) asset = LoadByPath(location);
    Finish(operation, asset);
}

}  // namespace assets
