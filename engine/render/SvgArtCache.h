#pragma once
// Rasterized SVG art kept on disk, one file per document and raster scale, so a start
// after the first reads pixels instead of drawing vectors. An entry is named after a hash
// of the document's bytes and the scale, and carries both again, its size and a checksum
// of its pixels: an entry that does not match in every point is ignored and made again.
// Entries are written to a temporary file and renamed into place, so a reader never sees
// half an entry. The same files can be made ahead of time (a build step) and shipped.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class SvgArtCache {
public:
    struct Header {
        uint64_t documentHash = 0;
        uint64_t documentSize = 0;
        uint32_t milliScale = 0;
        uint32_t width = 0;
        uint32_t height = 0;
        uint64_t pixelHash = 0;
    };

    // Where entries live; empty (the default) turns the cache off.
    static void SetDirectory(std::filesystem::path dir);
    static std::filesystem::path directory();
    // Entries made ahead of time (by the build's bake_art step), looked up first and
    // never written; empty (the default) for none.
    static void SetShippedDirectory(std::filesystem::path dir);
    static std::filesystem::path shippedDirectory();
    // Set (the page does), a shipped entry of its header alone is art whose pixels are still
    // arriving: its texture waits for them (transparent meanwhile) and `hook` is told the
    // entry's file the first time it is waited for. Unset, such an entry is drawn again.
    using WaitingHook = std::function<void(const std::filesystem::path&)>;
    static void SetWaitingHook(WaitingHook hook);
    // "$XDG_CACHE_HOME/<app>/art" (an absolute XDG_CACHE_HOME only), else
    // "$HOME/.cache/<app>/art"; empty when neither is set.
    static std::filesystem::path UserDirectory(std::string_view app);

    // The texture of `svg` at `scale` through the cache in `dir` (after the entries made
    // ahead in `shipped`, when given): a valid entry gives a texture whose pixels are read
    // on first use (and drawn again from the document if the entry has been damaged
    // since, then stored in `dir`); a missing one is rasterized now and stored in `dir`.
    // Null with `error` set when the document cannot be drawn.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& dir, std::string_view svg, float scale,
                                         std::string* error = nullptr, const std::filesystem::path& shipped = {});

    static std::filesystem::path EntryPath(const std::filesystem::path& dir, std::string_view svg, float scale);
    // Writes the entry of `svg` at `scale` and gives its header; none when it cannot (the
    // game goes on without).
    static std::optional<Header> Store(const std::filesystem::path& dir, std::string_view svg, float scale,
                                       const Texture& texture);
    // The entry's header when it is there and belongs to this document and scale.
    static std::optional<Header> ReadHeader(const std::filesystem::path& file, std::string_view svg, float scale);
    // The entry's pixels when its size and checksum match `header`.
    static std::optional<std::vector<uint8_t>> ReadPixels(const std::filesystem::path& file, const Header& header);

    static uint64_t Hash(const void* data, size_t size);
};

}  // namespace engine
