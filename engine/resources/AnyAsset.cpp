#include "engine/resources/AnyAsset.h"

#include "engine/core/Object.h"

namespace engine {

bool AnyAsset::Fits(const TypeInfo& stored, const TypeInfo* requested) {
    // The engine's base object type stands for "any asset", as it does for callers that
    // load without knowing the type.
    return requested == nullptr || *requested == TypeOf<Object>() || stored.IsOrDerivesFrom(*requested);
}

}  // namespace engine
