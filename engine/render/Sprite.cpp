/*
 * Turns a texture, a pixel rect, a pivot and a pixel density into what drawing needs: a local
 * rectangle in world units and four texture coordinates. The constructor replaces a missing
 * texture, an empty rect or a density not above zero, and the two geometry methods rely on that.
 * The placeholder is built through the same path and differs from other sprites just by its flag
 * and name.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {
    // Must come before the rect check, which reads the texture's size.
    if (!texture_) texture_ = std::make_shared<Texture>(1, 1);
    if (rect_.width <= 0 || rect_.height <= 0) rect_ = Rect(0, 0, float(texture_->width()), float(texture_->height()));
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Placeholder() {
    constexpr int kSize = 64, kCell = 8;
    auto tex = std::make_shared<Texture>(kSize, kSize);
    auto& px = tex->MutablePixels();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Pixels (0..7, 0) have cell sum 0 and are magenta; x = 8 gives 1, so black.
            bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
            uint8_t* p = &px[size_t(y * kSize + x) * 4];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    tex->filterMode = FilterMode::Point;
    tex->name = "placeholder";
    auto s = Create(std::move(tex));
    s->placeholder_ = true;
    s->name = "placeholder";
    return s;
}

Rect Sprite::bounds() const {
    float w = rect_.width / pixelsPerUnit_, h = rect_.height / pixelsPerUnit_;
    // A 200x100 rect at 100 pixels per unit with pivot (0.5, 0) gives x -1, y 0, width 2, height
    // 1.
    return Rect(-pivot_.x * w, -pivot_.y * h, w, h);
}

std::array<Vector2, 4> Sprite::uvs() const {
    float tw = float(texture_->width()), th = float(texture_->height());
    float u0 = rect_.xMin() / tw, u1 = rect_.xMax() / tw;
    // The rect counts rows from the bottom; texture coordinates from the top.
    float v0 = 1.0f - rect_.yMin() / th, v1 = 1.0f - rect_.yMax() / th;
    return {Vector2(u0, v0), Vector2(u1, v0), Vector2(u1, v1), Vector2(u0, v1)};
}

}  // namespace engine
