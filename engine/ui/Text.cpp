/*
 * Measures and draws one block of text through the shared TextRasterizer. Measuring and drawing
 * both build their input with Request, so the same fields decide both; layout and best fit ask in
 * canvas units, while Draw asks in screen pixels and converts the image size back into local
 * units. The setters for text and size mark the layout dirty only on a real change.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/TextRequest.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    SetLayoutDirty();
}

void Text::SetFontSize(int size) {
    size = std::max(size, 1);
    if (size == fontSize_) return;
    fontSize_ = size;
    SetLayoutDirty();
}

TextRequest Text::Request(int pixelSize, int wrapWidth, int outlinePixels) const {
    TextRequest req;
    req.text = text_;
    req.fontSize = std::max(pixelSize, 1);
    // This relies on anchors numbered row by row, three to a row: value 5 is column 2 of row 1.
    int column = int(alignment) % 3;
    req.alignment = column == 0 ? TextAlignment::Left : column == 1 ? TextAlignment::Center : TextAlignment::Right;
    // Width 0 asks for no wrapping.
    req.wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(wrapWidth, 0) : 0;
    req.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    req.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    req.lineSpacing = lineSpacing;
    req.font = font;
    req.outlineWidth = std::max(outlinePixels, 0);
    return req;
}

int Text::shownFontSize() const {
    if (!resizeTextForBestFit || text_.empty()) return fontSize_;
    RectTransform* rt = rectTransform();
    if (!rt) return fontSize_;
    const Rect r = rt->rect();
    const int width = int(std::lround(r.width)), height = int(std::lround(r.height));
    const int floor = std::clamp(resizeTextMinSize, 1, fontSize_);
    TextRequest full = Request(fontSize_, width);
    if (fit_.size > 0 && fit_.request == full && fit_.minSize == floor && fit_.height == height) return fit_.size;
    auto fits = [&](int size) {
        const Vector2 m = TextRasterizer::Shared().Measure(Request(size, width));
        return m.x <= float(width) + 0.5f && m.y <= float(height) + 0.5f;
    };
    // Text grows with its size, so the largest fitting size is found by halving.
    int lo = floor, hi = fontSize_;
    if (fits(hi)) {
        lo = hi;
    } else {
        while (lo < hi) {
            // The middle is rounded up, or lo = 12 and hi = 13 would test 12 forever. From 10 to
            // 14 with 12 the largest that fits, it tests 12, then 13, and ends at 12. When nothing
            // larger fits, the floor is returned untested.
            int mid = (lo + hi + 1) / 2;
            if (fits(mid)) lo = mid;
            else hi = mid - 1;
        }
    }
    fit_ = {std::move(full), floor, height, lo};
    return lo;
}

Rect Text::inkRect() const {
    RectTransform* rt = rectTransform();
    if (!rt || text_.empty()) return {};
    const Rect r = rt->rect();
    const Vector2 m = TextRasterizer::Shared().Measure(Request(shownFontSize(), int(std::lround(r.width))));
    const int column = int(alignment) % 3, row = int(alignment) / 3;
    // The spare width is shared out by column: none, half or all of it goes on the left. Rows do
    // the same from the top.
    const float x = r.x + (r.width - m.x) * 0.5f * float(column);
    const float yTop = r.yMax() - (r.height - m.y) * 0.5f * float(row);
    return Rect(x, yTop - m.y, m.x, m.y);
}

float Text::preferredWidth() const {
    if (text_.empty()) return 0;
    TextRequest req = Request(fontSize_, 0);
    req.wrapWidth = 0;
    return TextRasterizer::Shared().Measure(req).x;
}

float Text::preferredHeight() const {
    if (text_.empty()) return 0;
    RectTransform* rt = rectTransform();
    // The height depends on the width the rectangle has now, so the width must be settled first.
    int wrap = rt ? int(std::lround(rt->rect().width)) : 0;
    return TextRasterizer::Shared().Measure(Request(fontSize_, wrap)).y;
}

void Text::Draw(const GraphicDrawContext& ctx) const {
    RectTransform* rt = rectTransform();
    Transform* t = transform();
    if (!rt || !t || !ctx.list || text_.empty()) return;
    Color c = DrawColor();
    if (c.a <= 0.0f) return;
    Rect r = rt->rect();
    auto screenAt = [&](float x, float y) { return ctx.WorldToScreen(t->TransformPoint(Vector3(x, y, 0))); };

    // Pixels per local unit along each axis, from where the rectangle lands on screen.
    Vector2 origin = screenAt(0, 0);
    // Unit steps are projected through the whole transform, so scaling on the way to the screen is
    // counted and glyphs are rasterized at the size they show at: 14 units at 2 pixels each ask
    // for size 28.
    float pxX = Vector2::Distance(screenAt(1, 0), origin);
    float pxY = Vector2::Distance(screenAt(0, 1), origin);
    if (pxX <= 0 || pxY <= 0) return;
    int pixelSize = int(std::lround(float(shownFontSize()) * pxY));
    if (pixelSize < 1) return;
    int wrap = int(std::lround(r.width * pxX));
    // At least a pixel, so a thin outline does not vanish on a small screen.
    int outline = outlineWidth > 0 ? std::max(1, int(std::lround(outlineWidth * pxY))) : 0;
    const TextImage& img = TextRasterizer::Shared().Rasterize(Request(pixelSize, wrap, outline));
    if (!img.texture || img.width <= 0 || img.height <= 0) return;

    // The lines are placed in the rectangle as without an outline; the margin lies around.
    float mx = float(img.margin) / pxX, my = float(img.margin) / pxY;
    // An image 108 pixels wide with a margin of 4, at 2 pixels per unit, gives mx = 2 and w = 50:
    // the text alone is aligned, then x moves back by mx.
    float w = float(img.width) / pxX - 2 * mx;
    float h = float(img.height) / pxY - 2 * my;
    int column = int(alignment) % 3;
    int row = int(alignment) / 3;
    float x = r.x + (r.width - w) * 0.5f * float(column) - mx;
    float yTop = r.yMax() - (r.height - h) * 0.5f * float(row) + my;
    float y = yTop - h - 2 * my;
    float fw = w + 2 * mx, fh = h + 2 * my;
    auto quad = [&](float qx, float qy) {
        return DrawList::Quad{screenAt(qx, qy), screenAt(qx + fw, qy), screenAt(qx + fw, qy + fh),
                              screenAt(qx, qy + fh)};
    };
    // Corners go round from the lower left and v runs downwards, so the lower edge takes v = 1.
    DrawList::Quad uvs{Vector2(0, 1), Vector2(1, 1), Vector2(1, 0), Vector2(0, 0)};
    if (img.outline) {
        // Added before the glyphs so that they cover it.
        Color o = outlineColor;
        o.a *= c.a;
        if (o.a > 0) ctx.list->AddQuad(img.outline, quad(x + outlineOffset.x, y + outlineOffset.y), uvs, o);
    }
    ctx.list->AddQuad(img.texture, quad(x, y), uvs, c);
}

}  // namespace engine
