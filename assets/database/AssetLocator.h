#pragma once
// Indexes every database entry under each of its keys and its GUID; answers text keys.
#include "assets/database/BaseLocator.h"

namespace assets {

class AssetLocator : public BaseLocator {
public:
    // Throws engine::InvalidOperationException when the manager has no database. A key
    // that does not decode is logged and left out; the entry's other keys are indexed.
    void Init(ZeltManager& manager) override;
    bool Locate(const KeyObject& key, const engine::TypeInfo* type,
                IList<std::shared_ptr<IZeltLocation>>& locations) override;

    const LocationMap& Data() const { return data; }

private:
    LocationMap data;
};

}  // namespace assets
