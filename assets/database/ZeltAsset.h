#pragma once
#include <cstdint>
#include <string>

namespace assets {

// One loadable asset of an entry: its type id (see ZeltTypes) and its resource path.
struct ZeltAsset {
    int32_t assetTypeInt = 0;
    std::string resourcesPath;

    std::string ToString() const;
    friend bool operator==(const ZeltAsset&, const ZeltAsset&) = default;
};

}  // namespace assets
