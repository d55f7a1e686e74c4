#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "assets/database/ZeltAsset.h"
#include "assets/database/ZeltKey.h"

namespace assets {

// One database entry: found under its keys (and its GUID), loaded by the named provider.
struct ZeltEntry {
    std::string guid;
    std::vector<ZeltKey> keys;
    // The provider's identifier, its class's full name.
    std::string providerTypeName;
    std::vector<ZeltAsset> assets;

    // Entries are the same entry when their GUIDs are.
    friend bool operator==(const ZeltEntry& a, const ZeltEntry& b) { return a.guid == b.guid; }
    size_t Hash() const { return guid.empty() ? 0 : std::hash<std::string>{}(guid); }
};

}  // namespace assets

template <>
struct std::hash<assets::ZeltEntry> {
    size_t operator()(const assets::ZeltEntry& e) const noexcept { return e.Hash(); }
};
