/*
 * Holds an RGBA image whose pixels may be made late by a source, freed and made again. Two flags
 * carry the state: resident_ says a buffer is in memory, pending_ that the source has yet to
 * deliver and a transparent placeholder stands in. Readers go through pixels(), which calls the
 * source when needed; writers go through MutablePixels(), which drops the source and raises the
 * version.
 */
#include "engine/render/Texture.h"

#include "engine/core/EngineServices.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
struct TextureIds {
    std::atomic<uint64_t> next{1};
};
uint64_t NextTextureId() { return EngineServices::Current().Get<TextureIds>().next++; }
}

Texture::Texture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(NextTextureId()),
      pixels_(size_t(width_) * size_t(height_) * 4, 0) {}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(NextTextureId()), pixels_(std::move(rgba)) {
    pixels_.resize(size_t(width_) * size_t(height_) * 4, 0);
}

// resident_ reads the member source_, already set because it is declared earlier, not the
// moved-from parameter. A null source gives a plain transparent image.
Texture::Texture(int width, int height, PixelSource source)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(NextTextureId()), source_(std::move(source)),
      resident_(!source_) {
    if (!source_) pixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, PixelSource source)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(NextTextureId()), source_(std::move(source)),
      pixels_(std::move(rgba)) {
    pixels_.resize(size_t(width_) * size_t(height_) * 4, 0);
}

namespace {
std::atomic<uint64_t> g_pendingAsks{0};
}  // namespace

uint64_t Texture::PendingAsks() { return g_pendingAsks.load(std::memory_order_relaxed); }

uint32_t Texture::version() const {
    if (pending_.load(std::memory_order_acquire)) (void)pixels();
    return version_.load(std::memory_order_acquire);
}

const std::vector<uint8_t>& Texture::pixels() const {
    // Both flags count: a placeholder is resident, yet must still take the lock and ask the source
    // again.
    if (resident_.load(std::memory_order_acquire) && !pending_.load(std::memory_order_acquire)) return pixels_;
    std::lock_guard lock(mutex_);
    const bool wasPending = pending_.load(std::memory_order_relaxed);
    if (!resident_.load(std::memory_order_relaxed) || wasPending) {
        std::vector<uint8_t> made;
        bool arrived = true;
        if (source_) {
            try {
                // Runs with mutex_ held, so a source must not ask this same texture for its
                // pixels.
                made = source_();
            } catch (const PixelsNotYet&) {
                arrived = false;
                g_pendingAsks.fetch_add(1, std::memory_order_relaxed);
            }
        }
        // Still transparent while waiting: nothing to make again.
        if (arrived || !wasPending || pixels_.empty()) {
            made.resize(size_t(width_) * size_t(height_) * 4, 0);
            pixels_ = std::move(made);
        }
        // Stored before resident_, so a reader that sees a first buffer without the lock also sees
        // whether it is a placeholder.
        pending_.store(!arrived, std::memory_order_release);
        // Pixels remade after a plain release leave the version alone; those that end a wait raise
        // it.
        if (arrived && wasPending) version_.fetch_add(1, std::memory_order_acq_rel);
        resident_.store(true, std::memory_order_release);
    }
    return pixels_;
}

bool Texture::ReleasePixels() const {
    std::lock_guard lock(mutex_);
    if (!source_) return false;
    if (resident_.load(std::memory_order_relaxed)) {
        resident_.store(false, std::memory_order_release);
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        std::vector<uint8_t>().swap(pixels_);
    }
    return true;
}

// Makes the pixels before dropping the source, and outside the lock, since pixels() takes the same
// mutex. The version rises as the reference is handed out, so a later round of writes needs a new
// call.
std::vector<uint8_t>& Texture::MutablePixels() {
    (void)pixels();
    {
        // Written pixels are no longer the source's: keep them.
        std::lock_guard lock(mutex_);
        source_ = nullptr;
        pending_.store(false, std::memory_order_release);
    }
    ++version_;
    return pixels_;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    const uint8_t* p = &pixels()[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &MutablePixels()[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = c.R8();
    p[1] = c.G8();
    p[2] = c.B8();
    p[3] = c.A8();
}

void Texture::Fill(Color c) {
    // One call raises the version once, however many pixels are filled.
    auto& pixels = MutablePixels();
    const uint8_t px[4] = {c.R8(), c.G8(), c.B8(), c.A8()};
    for (size_t i = 0; i < pixels.size(); i += 4) std::copy(px, px + 4, &pixels[i]);
}

const std::shared_ptr<const Texture>& Texture::White() {
    static const std::shared_ptr<const Texture> white =
        std::make_shared<const Texture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    return white;
}

}  // namespace engine
