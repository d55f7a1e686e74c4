#pragma once
// Reads the text of a data asset (JSON) from the engine's resource store by resource path.
// The store is reached through one replaceable function so tests can serve their own
// assets without touching files.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace assets {

class DataAssetReader {
public:
    using Loader = std::function<std::optional<std::string>(std::string_view path)>;

    // Absent when the store has no data asset at `path`.
    static std::optional<std::string> LoadText(std::string_view path);
    // Replaces the loader; an empty function restores the resource store's.
    static void SetLoader(Loader loader);
};

}  // namespace assets
