#pragma once
// Loads by the location's internal id first (of any type), then by its resource path.
// A location found by a text key has that key as internal id, so an entry whose key is
// itself a resource path loads through that path.
#include "assets/providers/ObjectProvider.h"

namespace assets {

class ResourcesProvider : public ObjectProvider {
public:
    // A location without an internal id goes straight to its resource path.
    void Consume(IProviderOperation& operation) override;
};

}  // namespace assets
