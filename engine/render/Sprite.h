#pragma once
// A picture to draw: a part of a texture, how many of its pixels make one world unit,
// and the pivot the picture is placed and turned about.
#include <array>
#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite {
public:
    // `rect` in texture pixels with the origin at the texture's bottom-left (the whole
    // texture when empty); `pivot` as fractions of the rect ((0.5, 0.5) the middle).
    Sprite(std::shared_ptr<Texture> texture, Rect rect = {}, Vector2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100.0f);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {},
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
    // A magenta and black checker that stands in for art that failed to load.
    static std::shared_ptr<Sprite> Placeholder();

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // The natural size in texture pixels ("set native size" takes it).
    const Rect& rect() const { return rect_; }
    const Vector2& pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The local-space rectangle in world units, around the pivot.
    Rect bounds() const;
    // Texture coordinates of the corners bottom-left, bottom-right, top-right, top-left.
    std::array<Vector2, 4> uvs() const;
    // Placeholders stand in for art that failed to load.
    bool isPlaceholder() const { return placeholder_; }

    std::string name;

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
    bool placeholder_ = false;
};

}  // namespace engine
