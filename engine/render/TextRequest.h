#pragma once
#include <string>

namespace engine {

enum class TextAlignment { Left, Center, Right };

// What to rasterize: the cache key of TextRasterizer. Glyphs come out white; the colour
// is applied when the image is drawn, so colour changes never rasterize again.
struct TextRequest {
    std::string text;  // UTF-8; '\n' breaks lines
    int fontSize = 24;  // pixels
    TextAlignment alignment = TextAlignment::Left;
    // Lines are wrapped to this width in pixels (between words, or between CJK
    // characters); 0 wraps only at '\n'.
    int wrapWidth = 0;
    bool bold = false;
    bool italic = false;
    float lineSpacing = 1.0f;
    // A font family name or a font file path; empty takes the default font.
    std::string font;
    // Pixels of outline around the glyphs (0: none). The image then gets that much margin on
    // every side and a second mask, the glyphs grown by this radius, drawn under them in
    // the outline's colour, so the text reads over any art.
    int outlineWidth = 0;

    bool operator==(const TextRequest&) const = default;
};

}  // namespace engine
