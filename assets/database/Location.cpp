/*
 * Turns the raw parts of a database entry into a finished location, resolving the asset's numeric
 * type id to a runtime type once, at construction.
 */
#include "assets/database/Location.h"

#include <fmt/format.h>

#include "assets/database/ZeltTypes.h"
#include "assets/providers/SceneProvider.h"
#include "engine/core/Log.h"

namespace assets {

Location::Location(std::optional<std::string> internalId, std::optional<std::string> providerId,
                   const ZeltAsset* asset, std::optional<std::string> guid)
    : m_InternalId(std::move(internalId)), m_ProviderId(std::move(providerId)), m_Guid(std::move(guid)) {
    // Stays null without an asset, so such a location has a type only if the scene provider serves
    // it.
    const engine::TypeInfo* found = nullptr;
    if (asset) {
        m_ResourcesPath = asset->resourcesPath;
        if (!ZeltTypes::Instance().TryByUnique(asset->assetTypeInt, found))
            engine::Log::Error(fmt::format("Can not Load Type {0}", asset->assetTypeInt));
    }
    m_AssetType = m_ProviderId && *m_ProviderId == SceneProvider::Id() ? &SceneProvider::SceneInstanceType() : found;
}

// Absent parts print as empty text after their label; GUID and provider are not printed.
std::string Location::ToString() const {
    return fmt::format("{0}: {1}, {2}: {3}, {4}: {5}", "InternalId", m_InternalId.value_or(""), "AssetType",
                       m_AssetType ? m_AssetType->FullName() : "", "ResourcesPath", m_ResourcesPath.value_or(""));
}

}  // namespace assets
