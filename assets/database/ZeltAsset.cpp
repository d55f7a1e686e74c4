/*
 * Prints an asset's type id and resource path as one labelled text.
 */
#include "assets/database/ZeltAsset.h"

#include <fmt/format.h>

namespace assets {

std::string ZeltAsset::ToString() const {
    return fmt::format("{0}: {1}, {2}: {3}", "assetTypeInt", assetTypeInt, "resourcesPath", resourcesPath);
}

}  // namespace assets
