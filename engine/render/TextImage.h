#pragma once
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

// A rasterized text: white glyphs on transparent pixels, lines aligned inside the
// image's width. Empty text gives a null texture with a height of one line.
struct TextImage {
    std::shared_ptr<const Texture> texture;
    // With an outline: the glyphs grown by the outline's width (white on transparent, the
    // size of `texture`), and the margin both images have around the lines on every side.
    std::shared_ptr<const Texture> outline;
    int margin = 0;
    // Width and height include the margin.
    int width = 0;
    int height = 0;
    int lineCount = 0;
    int lineHeight = 0;
};

}  // namespace engine
