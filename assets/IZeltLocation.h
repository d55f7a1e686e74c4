#pragma once
// Where one resource is and which provider loads it. Texts may be absent (nullopt), which
// is not the same as empty: a provider tells an absent resource path from an empty one.
#include <optional>
#include <string>

#include "engine/core/TypeInfo.h"

namespace assets {

class IZeltLocation {
public:
    virtual ~IZeltLocation() = default;

    virtual const std::optional<std::string>& InternalId() const = 0;
    // The identifier of the provider that serves this location (a provider class's full name).
    virtual const std::optional<std::string>& ProviderId() const = 0;
    virtual const std::optional<std::string>& Guid() const = 0;
    // Runtime type of the asset; nullptr when unknown.
    virtual const engine::TypeInfo* AssetType() const = 0;
    virtual const std::optional<std::string>& ResourcesPath() const = 0;
    // The text form used in messages and logs.
    virtual std::string ToString() const = 0;
};

}  // namespace assets
