/*
 * Init walks the database's entries, decodes each key and appends one location per asset to the
 * map; Locate then answers from that map. Init appends without clearing, so a second call on the
 * same locator would add the locations again. Locate finds nothing before Init has run.
 */
#include "assets/database/AssetLocator.h"

#include <fmt/format.h>

#include "assets/ZeltManager.h"
#include "assets/database/Location.h"
#include "assets/database/ZeltDatabase.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace assets {

void AssetLocator::Init(ZeltManager& manager) {
    const auto& db = manager.Database();
    if (!db) throw engine::InvalidOperationException("ZeltDatabase is not loaded");
    for (const ZeltEntry& entry : db->Entries()) {
        for (const ZeltKey& key : entry.keys) {
            KeyObject obj = key.To();
            if (obj.IsAbsent()) {
                // One bad key must not cost the whole database its index.
                engine::Log::Error(fmt::format("ZeltDatabase entry {}: key \"{}\" cannot be decoded and is left out",
                                               entry.guid, key.keyString));
                continue;
            }
            std::optional<std::string> internalId;
            // Only text keys supply an internal id; for other kinds it stays absent.
            if (obj.IsText()) internalId = *obj.Text();
            for (const ZeltAsset& asset : entry.assets) {
                auto location = std::make_shared<Location>(internalId, entry.providerTypeName, &asset, entry.guid);
                PutItem(data, obj, location);
                PutItem(data, KeyObject(entry.guid), location);
            }
        }
    }
}

bool AssetLocator::Locate(const KeyObject& key, const engine::TypeInfo* type,
                          IList<std::shared_ptr<IZeltLocation>>& locations) {
    locations = nullptr;
    if (!key.IsText()) return false;
    auto it = data.find(key);
    if (it == data.end()) return false;
    // A known key gives true even when the type filter keeps no location, so callers must look at
    // the list too.
    locations = MakeList(Filter(it->second, type));
    return true;
}

}  // namespace assets
