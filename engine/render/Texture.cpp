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

std::vector<uint8_t>& Texture::MutablePixels() {
    ++version_;
    return pixels_;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    ++version_;
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = c.R8();
    p[1] = c.G8();
    p[2] = c.B8();
    p[3] = c.A8();
}

void Texture::Fill(Color c) {
    ++version_;
    const uint8_t px[4] = {c.R8(), c.G8(), c.B8(), c.A8()};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, &pixels_[i]);
}

const std::shared_ptr<const Texture>& Texture::White() {
    static const std::shared_ptr<const Texture> white =
        std::make_shared<const Texture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    return white;
}

}  // namespace engine
