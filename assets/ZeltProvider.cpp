/*
 * Names a provider after its concrete class, worked out on the first request and kept in
 * providerId_ afterwards.
 */
#include "assets/ZeltProvider.h"

#include "assets/operations/BoxedValue.h"

namespace assets {

const std::string& ZeltProvider::ProviderId() const {
    if (providerId_.empty()) providerId_ = DynamicTypeOf(typeid(*this)).FullName();
    return providerId_;
}

}  // namespace assets
