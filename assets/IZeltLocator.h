#pragma once
// Finds the locations of a key.
#include <memory>
#include <string>
#include <vector>

#include "assets/IList.h"
#include "assets/IZeltLocation.h"
#include "engine/core/TypeInfo.h"

namespace assets {

class KeyObject;
class ZeltManager;

class IZeltLocator {
public:
    virtual ~IZeltLocator() = default;

    // Indexes what the locator serves (the manager's database).
    virtual void Init(ZeltManager& manager) = 0;
    virtual std::string LocatorId() const = 0;
    // The keys served; nullptr when the locator does not list them.
    virtual const std::vector<KeyObject>* Keys() const = 0;
    // True with the key's locations (those whose asset type is or derives from `type`; all
    // when `type` is null) when the key is known; false, with `locations` absent, otherwise.
    virtual bool Locate(const KeyObject& key, const engine::TypeInfo* type,
                        IList<std::shared_ptr<IZeltLocation>>& locations) = 0;
};

}  // namespace assets
