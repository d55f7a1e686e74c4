#pragma once
// The asset database: every addressable entry. A JSON data asset of the resource store:
//   {"$type": "ZeltDatabase",
//    "entries": [{"guid": "...", "keys": [{"keyString": "<Base64>"}, ...],
//                 "providerTypeName": "...",
//                 "assets": [{"assetTypeInt": <int32>, "resourcesPath": "..."}, ...]}, ...]}
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/database/ZeltEntry.h"

namespace assets {

class ZeltDatabase {
public:
    static constexpr std::string_view ResourcePath = "ZeltDatabase";

    std::vector<ZeltEntry> entries;
    const std::vector<ZeltEntry>& Entries() const { return entries; }

    nlohmann::json ToJson() const;
    // Unreadable parts (an entry that is no object, a field of the wrong kind) are logged
    // and left out; only a document that is no object at all gives an absent database.
    static std::shared_ptr<ZeltDatabase> FromJson(const nlohmann::json& json);
    static std::shared_ptr<ZeltDatabase> Parse(std::string_view text);
    // The database of the resource store, absent when there is none or it is not JSON.
    static std::shared_ptr<ZeltDatabase> Load(std::string_view path = ResourcePath);
    // Teaches the resource store to read the JSON form; Load does it on first use.
    static void RegisterLoader();
};

}  // namespace assets
