#pragma once
// A location built from the database: what a provider loads and how. Fixed at construction.
#include <optional>
#include <string>

#include "assets/IZeltLocation.h"
#include "assets/database/ZeltAsset.h"

namespace assets {

class Location : public IZeltLocation {
public:
    // With an asset, the resource path and type come from it: the type id is looked up in
    // ZeltTypes (an unknown id is logged and leaves the type absent). Locations served by
    // the scene provider always have the scene-instance type.
    Location(std::optional<std::string> internalId, std::optional<std::string> providerId, const ZeltAsset* asset,
             std::optional<std::string> guid);

    const std::optional<std::string>& InternalId() const override { return m_InternalId; }
    const std::optional<std::string>& ProviderId() const override { return m_ProviderId; }
    const std::optional<std::string>& Guid() const override { return m_Guid; }
    const engine::TypeInfo* AssetType() const override { return m_AssetType; }
    const std::optional<std::string>& ResourcesPath() const override { return m_ResourcesPath; }
    std::string ToString() const override;

private:
    std::optional<std::string> m_InternalId;
    std::optional<std::string> m_ProviderId;
    std::optional<std::string> m_Guid;
    const engine::TypeInfo* m_AssetType = nullptr;
    std::optional<std::string> m_ResourcesPath;
};

}  // namespace assets
