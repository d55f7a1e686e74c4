/*
 * Names a locator after its concrete class and fills location maps, keeping locations in the order
 * they were added.
 */
#include "assets/database/BaseLocator.h"

#include "assets/operations/BoxedValue.h"
#include "engine/core/Exceptions.h"

namespace assets {

std::string BaseLocator::LocatorId() const { return DynamicTypeOf(typeid(*this)).FullName(); }

void BaseLocator::PutItem(LocationMap& map, const KeyObject& key, std::shared_ptr<IZeltLocation> value) {
    if (key.IsAbsent()) throw engine::ArgumentNullException("Value cannot be null.", "key");
    map[key].push_back(std::move(value));
}

void BaseLocator::PutItems(LocationMap& map, const KeyObject& key, const LocationList& values) {
    if (key.IsAbsent()) throw engine::ArgumentNullException("Value cannot be null.", "key");
    auto& list = map[key];
    // An empty `values` still leaves an entry for the key; `values` must not be this same list, as
    // insert forbids it.
    list.insert(list.end(), values.begin(), values.end());
}

}  // namespace assets
