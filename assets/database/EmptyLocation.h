#pragma once
// A location that names nothing: empty internal id and GUID, no provider, type or path.
#include <optional>
#include <string>

#include "assets/IZeltLocation.h"

namespace assets {

class EmptyLocation : public IZeltLocation {
public:
    const std::optional<std::string>& InternalId() const override { return m_Empty; }
    const std::optional<std::string>& ProviderId() const override { return m_Absent; }
    const std::optional<std::string>& Guid() const override { return m_Empty; }
    const engine::TypeInfo* AssetType() const override { return nullptr; }
    const std::optional<std::string>& ResourcesPath() const override { return m_Absent; }
    std::string ToString() const override { return "EmptyLocation"; }

private:
    std::optional<std::string> m_Empty = std::string();
    std::optional<std::string> m_Absent;
};

}  // namespace assets
