#pragma once
// Turns SVG text into sprites with librsvg (on cairo). The document's size in SVG pixels,
// divided by its pixels per unit, is the sprite's size in world units; the raster scale
// says how many texture pixels each SVG pixel gets. The root element may carry
// data-pixels-per-unit="N" (default 100) and data-pivot="x y" (fractions, default the
// middle).
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class SvgRasterizer {
public:
    // The texture of an SVG document at `scale` texture pixels per SVG pixel; null with
    // `error` set when the document cannot be read or drawn.
    static std::shared_ptr<Texture> RasterizeTexture(std::string_view svg, float scale, std::string* error = nullptr);
    // The sprite of an SVG document; null with `error` set on failure.
    static std::shared_ptr<Sprite> Rasterize(std::string_view svg, const std::string& name, float scale = 1.0f,
                                             std::string* error = nullptr);

    // The sprite of an SVG document through the art cache when one is set (see
    // SvgArtCache): its pixels then come from disk on first use. Without a cache, Rasterize.
    static std::shared_ptr<Sprite> Load(std::string_view svg, const std::string& name, float scale,
                                        std::string* error = nullptr);

    // Texture pixels per SVG pixel for art loaded from the resource store (default 1).
    static void SetRasterScale(float scale);
    static float rasterScale();

private:
    static std::shared_ptr<Sprite> SpriteOf(std::shared_ptr<Texture> texture, std::string_view svg,
                                            const std::string& name, float scale);
};

}  // namespace engine
