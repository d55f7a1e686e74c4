/*
 * Keeps rasterized SVG art on disk, so that a document drawn once at a scale can be read back
 * later. Load tries the shipped folder, then the given one, and only then rasterizes and stores
 * the result. An entry is a header followed by raw pixels: ReadHeader matches it to the document,
 * and ReadPixels checks the pixels when a texture's source is run. That source can also redraw a
 * damaged entry. The configured folders are kept per EngineServices.
 */
#include "engine/render/SvgArtCache.h"

#include "engine/core/EngineServices.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTrace.h"
#include "engine/render/SvgRasterizer.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'M', 'B', 'S', 'V', 'G', 'A', 'R', '1'};
// Magic at 0, document hash at 8, document size at 16, scale at 24, width at 28, height at 32,
// four zero bytes at 36, pixel hash at 40. Store and ParseHeader must agree on these offsets.
constexpr size_t kHeaderBytes = 48;
// Matches the rasterizer's own bound: a damaged header never asks for more.
constexpr uint32_t kMaxCachedSide = 4096;

struct CacheState {
    std::filesystem::path directory;
    std::filesystem::path shipped;
    std::atomic<bool> toldUnwritable{false};
};
CacheState& S() { return EngineServices::Current().Get<CacheState>(); }

std::filesystem::path& Directory() { return S().directory; }

std::filesystem::path& ShippedDirectory() { return S().shipped; }

// Whole thousandths compare exactly and fit in a file name: 1.5 becomes 1500. A scale that is not
// above zero counts as 1, giving 1000.
uint32_t MilliScale(float scale) {
    return uint32_t(std::lround(double(scale > 0 ? scale : 1.0f) * 1000.0));
}

// Lowest byte first whatever the machine's own order, so 0x01020304 is written by Put32 as 04 03
// 02 01.
void Put64(unsigned char* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint64_t Get64(const unsigned char* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}
uint32_t Get32(const unsigned char* p) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Needs kHeaderBytes readable bytes. Sides of 0 or above 4096 are refused before a size is
// computed from them, which bounds the pixels at 4096 x 4096 x 4 bytes, or 64 MiB.
std::optional<SvgArtCache::Header> ParseHeader(const unsigned char* b) {
    if (std::memcmp(b, kMagic, sizeof kMagic) != 0) return std::nullopt;
    SvgArtCache::Header h;
    h.documentHash = Get64(b + 8);
    h.documentSize = Get64(b + 16);
    h.milliScale = Get32(b + 24);
    h.width = Get32(b + 28);
    h.height = Get32(b + 32);
    h.pixelHash = Get64(b + 40);
    if (h.width == 0 || h.height == 0 || h.width > kMaxCachedSide || h.height > kMaxCachedSide) return std::nullopt;
    return h;
}

std::shared_ptr<Texture> Rasterize(std::string_view svg, float scale, std::string* error) {
    StartupTrace::Scope trace("raster");
    return SvgRasterizer::RasterizeTexture(svg, scale, error);
}

}  // namespace

uint64_t SvgArtCache::Hash(const void* data, size_t size) {
    // Eight bytes a step: checking a screen-sized entry costs well under a millisecond.
    return HashBytes(data, size);
}

void SvgArtCache::SetDirectory(std::filesystem::path dir) { Directory() = std::move(dir); }
std::filesystem::path SvgArtCache::directory() { return Directory(); }
void SvgArtCache::SetShippedDirectory(std::filesystem::path dir) { ShippedDirectory() = std::move(dir); }
std::filesystem::path SvgArtCache::shippedDirectory() { return ShippedDirectory(); }

// A relative XDG_CACHE_HOME is ignored in favour of HOME. The result is empty without a base
// folder or an app name, and Store takes an empty folder to mean no cache.
std::filesystem::path SvgArtCache::UserDirectory(std::string_view app) {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".cache";
    if (base.empty() || app.empty()) return {};
    return base / std::string(app) / "art";
}

// The name holds the document's hash and the scale, so an edited document or another scale gets
// its own entry and leaves the old one in place.
std::filesystem::path SvgArtCache::EntryPath(const std::filesystem::path& dir, std::string_view svg, float scale) {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%u.mbsvg", static_cast<unsigned long long>(Hash(svg.data(), svg.size())),
                  MilliScale(scale));
    return dir / name;
}

std::optional<SvgArtCache::Header> SvgArtCache::Store(const std::filesystem::path& dir, std::string_view svg,
                                                      float scale, const Texture& texture) {
    if (dir.empty()) return std::nullopt;
    std::error_code ec;
    // The error is not looked at here: without the folder, opening the file below fails and is
    // handled there.
    std::filesystem::create_directories(dir, ec);
    const auto& px = texture.pixels();
    unsigned char header[kHeaderBytes] = {};
    std::memcpy(header, kMagic, sizeof kMagic);
    Put64(header + 8, Hash(svg.data(), svg.size()));
    Put64(header + 16, svg.size());
    Put32(header + 24, MilliScale(scale));
    Put32(header + 28, uint32_t(texture.width()));
    Put32(header + 32, uint32_t(texture.height()));
    Put64(header + 40, Hash(px.data(), px.size()));
    std::filesystem::path file = EntryPath(dir, svg, scale);
    // Several games may fill the cache at once: each writes its own file, the last rename wins.
    std::filesystem::path temp = file;
    temp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(header), kHeaderBytes);
        out.write(reinterpret_cast<const char*>(px.data()), std::streamsize(px.size()));
        // Closed before the test, so that a failure while flushing the last bytes is seen too.
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return std::nullopt;
        }
    }
    // Renaming within one folder swaps in a finished file, so a reader does not meet a
    // half-written entry under the final name.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return std::nullopt;
    }
    return ParseHeader(header);
}

// Compares the stored hash, length and scale with the request instead of relying on the file name.
// The pixels are not read, which keeps a lookup cheap.
std::optional<SvgArtCache::Header> SvgArtCache::ReadHeader(const std::filesystem::path& file, std::string_view svg,
                                                           float scale) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    unsigned char b[kHeaderBytes];
    if (!in.read(reinterpret_cast<char*>(b), kHeaderBytes)) return std::nullopt;
    auto h = ParseHeader(b);
    if (!h || h->documentHash != Hash(svg.data(), svg.size()) || h->documentSize != svg.size() ||
        h->milliScale != MilliScale(scale))
        return std::nullopt;
    return h;
}

std::optional<std::vector<uint8_t>> SvgArtCache::ReadPixels(const std::filesystem::path& file,
                                                            const Header& header) {
    // Opened at the end so that tellg gives the file's size. It must match exactly: a 2 x 2
    // picture needs 48 + 16 = 64 bytes.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    size_t bytes = size_t(header.width) * size_t(header.height) * 4;
    if (size_t(in.tellg()) != kHeaderBytes + bytes) return std::nullopt;
    in.seekg(0);
    unsigned char b[kHeaderBytes];
    if (!in.read(reinterpret_cast<char*>(b), kHeaderBytes)) return std::nullopt;
    auto now = ParseHeader(b);
    // The file may have been replaced since its header was first read, so it must still describe
    // the same picture.
    if (!now || now->documentHash != header.documentHash || now->width != header.width ||
        now->height != header.height || now->pixelHash != header.pixelHash)
        return std::nullopt;
    std::vector<uint8_t> px(bytes);
    if (!in.read(reinterpret_cast<char*>(px.data()), std::streamsize(bytes))) return std::nullopt;
    // Catches damaged pixels in a file whose size and header are right.
    if (Hash(px.data(), px.size()) != header.pixelHash) return std::nullopt;
    return px;
}

std::shared_ptr<Texture> SvgArtCache::Load(const std::filesystem::path& dir, std::string_view svg, float scale,
                                           std::string* error, const std::filesystem::path& shipped) {
    // The source may run long after this call, when the memory behind `svg` could be gone, so it
    // holds its own copy.
    auto document = std::make_shared<const std::string>(svg);
    // Reads the entry again (the texture's CPU copy may be released after upload).
    auto sourceOf = [document, scale, dir](std::filesystem::path file, Header h) -> Texture::PixelSource {
        struct Entry {
            std::filesystem::path file;
            Header header;
        };
        // Shared, so that a mended entry is what later runs of the same source read.
        auto entry = std::make_shared<Entry>(Entry{std::move(file), h});
        return [entry, document, scale, dir]() -> std::vector<uint8_t> {
            StartupTrace::Scope trace("art_read");
            if (auto px = ReadPixels(entry->file, entry->header)) return std::move(*px);
            // Damaged or removed since: draw it again and mend the entry (a shipped one in
            // the user's cache, which is read from then on).
            std::string why;
            auto texture = Rasterize(*document, scale, &why);
            // The texture was made with the header's size, so pixels of another size would not fit
            // it.
            if (!texture || texture->width() != int(entry->header.width) ||
                texture->height() != int(entry->header.height)) {
                Log::Error("Render: cannot draw cached art again: " + (why.empty() ? "its size changed" : why));
                return {};
            }
            Log::Warning("Render: a damaged art cache entry was drawn again: " + entry->file.filename().string());
            // If storing fails, the old entry stays and the fresh pixels are still returned.
            if (auto header = Store(dir, *document, scale, *texture))
                *entry = Entry{EntryPath(dir, *document, scale), *header};
            return std::move(texture->MutablePixels());
        };
    };
    if (!shipped.empty()) {
        std::filesystem::path made = EntryPath(shipped, svg, scale);
        // Only the header is checked here; the pixels come through the source. The shipped folder
        // is read but not written.
        if (auto header = ReadHeader(made, svg, scale))
            return std::make_shared<Texture>(int(header->width), int(header->height), sourceOf(made, *header));
    }
    std::filesystem::path file = EntryPath(dir, svg, scale);
    if (auto header = ReadHeader(file, svg, scale))
        return std::make_shared<Texture>(int(header->width), int(header->height), sourceOf(file, *header));
    auto texture = Rasterize(svg, scale, error);
    if (!texture) return nullptr;
    auto header = Store(dir, svg, scale, *texture);
    if (!header) {
        // exchange returns the old value, so the message is logged once however many pictures
        // fail. An empty folder means no cache was wanted and is not reported.
        if (!dir.empty() && !S().toldUnwritable.exchange(true))
            Log::Info("Render: cannot write the art cache in " + dir.string() + "; art is drawn at each start");
        // Nothing was stored to read again, so the texture goes back as drawn, without a source.
        return texture;
    }
    // Store has already written and hashed the pixels, so they can now be moved out.
    return std::make_shared<Texture>(texture->width(), texture->height(), std::move(texture->MutablePixels()),
                                     sourceOf(file, *header));
}

}  // namespace engine
