#pragma once
#include <string>

#include "engine/math/Rect.h"
#include "engine/render/TextRequest.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// UTF-8 text drawn in its rectangle. Glyphs come from the render module's cached text
// rasterizer at the pixel size the text shows at, so text that does not change is not
// rasterized again; the colour is applied when drawing.
class Text final : public ComponentT<Text, Graphic>, public ILayoutElement {
public:
    enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

    Text() = default;
    Text(const Text&) = default;

    const std::string& text() const { return text_; }
    void SetText(std::string t);
    // In canvas units.
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);

    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    float lineSpacing = 1.0f;
    // Shrink to fit: the text is drawn at the largest size from fontSize() down to
    // resizeTextMinSize at which it fits its rectangle (wrapped, when it wraps); at the
    // floor it may still overflow.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    // A font family or file; empty takes the default font (which covers CJK).
    std::string font;
    // An outline around the glyphs, in canvas units like the font size (0: none): what keeps
    // a text legible over art whatever lies behind it. `outlineOffset` shifts it (canvas
    // units, y up), which turns it into a drop shadow. The outline fades with the text.
    float outlineWidth = 0;
    Color outlineColor = Color::black();
    Vector2 outlineOffset;

    // The size the text is drawn at, in canvas units: fontSize(), or smaller to fit.
    int shownFontSize() const;
    // The box the drawn glyphs take, in the rectangle's local space.
    Rect inkRect() const;

    void Draw(const GraphicDrawContext& ctx) const override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

private:
    TextRequest Request(int pixelSize, int wrapWidth, int outlinePixels = 0) const;

    std::string text_;
    int fontSize_ = 14;
    // The last best-fit answer and what it was found for: the whole request at the full
    // size (text, font, style, spacing, wrapping), the floor and the rectangle's height.
    struct FitCache {
        TextRequest request;
        int minSize = 0, height = -1;
        int size = 0;
    };
    mutable FitCache fit_;
};

}  // namespace engine
