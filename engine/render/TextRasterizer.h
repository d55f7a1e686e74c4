#pragma once
// Turns text into textures with SDL2_ttf, through fonts found by Font. Results are cached
// by content (text, size, alignment, wrap width, style, font), so text that does not
// change is rasterized once, however often it is drawn.
#include <cstdint>
#include <memory>

#include "engine/math/Vector2.h"
#include "engine/render/TextImage.h"
#include "engine/render/TextRequest.h"

namespace engine {

class TextRasterizer {
public:
    TextRasterizer();
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // The process-wide rasterizer the UI draws with.
    static TextRasterizer& Shared();

    // The image for a request, from the cache when it was made before. Never throws;
    // without a usable font the image is empty (and an error is logged once).
    const TextImage& Rasterize(const TextRequest& request);
    // The size the text's image would take (its outline's margin included), without keeping
    // an image.
    Vector2 Measure(const TextRequest& request);

    // Number of rasterizations done (cache misses) since construction.
    uint64_t rasterizationCount() const { return rasterizations_; }
    uint64_t cacheHitCount() const { return hits_; }
    size_t cacheSize() const;
    // Entries kept; the least recently used go first beyond it.
    void SetCapacity(size_t capacity);
    void ClearCache();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    uint64_t rasterizations_ = 0;
    uint64_t hits_ = 0;
};

}  // namespace engine
