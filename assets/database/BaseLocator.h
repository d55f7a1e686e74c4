#pragma once
// Common part of the database locators: a map from key objects to locations.
#include <memory>
#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/IZeltLocator.h"
#include "assets/database/KeyObject.h"

namespace assets {

class BaseLocator : public IZeltLocator {
public:
    using LocationList = std::vector<std::shared_ptr<IZeltLocation>>;
    using LocationMap = std::unordered_map<KeyObject, LocationList>;

    // The fully qualified name of the concrete class.
    std::string LocatorId() const override;
    // The locators do not list their keys.
    const std::vector<KeyObject>* Keys() const override { return nullptr; }

protected:
    // Appends to the list under `key`, creating it first. An absent key cannot be a map
    // key: engine::ArgumentNullException.
    static void PutItem(LocationMap& map, const KeyObject& key, std::shared_ptr<IZeltLocation> value);
    static void PutItems(LocationMap& map, const KeyObject& key, const LocationList& values);

    // In order, the locations whose asset type is or derives from `type` (all when `type`
    // is null; a location without a type passes only then).
    static LocationList Filter(const LocationList& locations, const engine::TypeInfo* type) {
        LocationList kept;
        std::copy_if(locations.begin(), locations.end(), std::back_inserter(kept),
                     [type](const std::shared_ptr<IZeltLocation>& l) {
                         return !type || (l->AssetType() && l->AssetType()->IsOrDerivesFrom(*type));
                     });
        return kept;
    }
};

}  // namespace assets
