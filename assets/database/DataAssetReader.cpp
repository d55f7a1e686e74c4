#include "assets/database/DataAssetReader.h"

namespace assets {

namespace {
DataAssetReader::Loader& Current() {
    static DataAssetReader::Loader loader;
    return loader;
}

std::optional<std::string> FromResourceStore(std::string_view) {
    // The engine's resource store is not connected yet: every path reads as missing.
    return std::nullopt;
}
}  // namespace

std::optional<std::string> DataAssetReader::LoadText(std::string_view path) {
    auto& loader = Current();
    return loader ? loader(path) : FromResourceStore(path);
}

void DataAssetReader::SetLoader(Loader loader) { Current() = std::move(loader); }

}  // namespace assets
