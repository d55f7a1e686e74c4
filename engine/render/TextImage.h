#pragma once
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

// A rasterized text: white glyphs on transparent pixels, lines aligned inside the
// image's width. Empty text gives a null texture with a height of one line.
struct TextImage {
    std::shared_ptr<const Texture> texture;
    int width = 0;
    int height = 0;
    int lineCount = 0;
    int lineHeight = 0;
};

}  // namespace engine
