/*
 * Computes the screen's rectangles by plain arithmetic in whatever unit the caller passes. For
 * does the work: it trims the safe area, centres the field through FieldIn and then decides on
 * columns. Current feeds it pixels, while InCanvas first divides every input by the root canvas's
 * scale.
 */
#include "screens/ScreenLayout.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace game {

using engine::Rect;

Rect ScreenLayout::FieldIn(Rect view) {
    if (view.width <= 0 || view.height <= 0) return view;
    float w = view.width, h = view.height;
    // A 1920 x 1080 view is too wide, so the width becomes 607.5; a 1080 x 2400 view is too tall,
    // so the height becomes 1920 with 240 left above and below.
    if (w / h > kFieldAspect) w = h * kFieldAspect;
    else h = w / kFieldAspect;
    return Rect(view.x + (view.width - w) * 0.5f, view.y + (view.height - h) * 0.5f, w, h);
}

ScreenLayout ScreenLayout::For(Rect screen, Rect view, engine::SafeInsets insets, float minColumn,
                               float maxColumn) {
    ScreenLayout l;
    l.screen = screen;
    l.safe = Rect::MinMax(screen.xMin() + float(insets.left), screen.yMin() + float(insets.bottom),
                          screen.xMax() - float(insets.right), screen.yMax() - float(insets.top));
    // Insets that use up the whole screen are ignored, so later steps get an area with a size.
    if (l.safe.width <= 0 || l.safe.height <= 0) l.safe = screen;
    l.field = FieldIn(view);
    const float leftWidth = l.field.xMin() - l.safe.xMin();
    const float rightWidth = l.safe.xMax() - l.field.xMax();
    // The narrower side decides for both, so the HUD is never split between a column and an
    // overlay. An uneven inset can therefore turn both columns off.
    l.sideColumns = std::min(leftWidth, rightWidth) >= minColumn;
    if (l.sideColumns) {
        l.left = Rect::MinMax(std::max(l.safe.xMin(), l.field.xMin() - maxColumn), l.safe.yMin(), l.field.xMin(),
                              l.safe.yMax());
        l.right = Rect::MinMax(l.field.xMax(), l.safe.yMin(), std::min(l.safe.xMax(), l.field.xMax() + maxColumn),
                               l.safe.yMax());
        l.middle = Rect::MinMax(l.field.xMin(), l.safe.yMin(), l.field.xMax(), l.safe.yMax());
    } else {
        l.left = l.right = l.middle = l.safe;
    }
    return l;
}

namespace {
Rect CameraView(float width, float height) {
    const engine::Camera* cam = engine::Camera::main();
    return cam ? cam->pixelRect(engine::Vector2(width, height)) : Rect(0, 0, width, height);
}
}  // namespace

ScreenLayout ScreenLayout::Current() {
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    // With both limits zero, left and right shrink to zero width at the field's edges when the
    // field lies within the safe width.
    return For(Rect(0, 0, w, h), CameraView(w, h), engine::Screen::safeInsets(), 0, 0);
}

ScreenLayout ScreenLayout::InCanvas(const engine::Canvas& canvas) {
    const engine::Canvas* root = canvas.rootCanvas();
    const float scale = root ? root->scaleFactor() : 1.0f;
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    const Rect view = CameraView(w, h);
    const engine::SafeInsets px = engine::Screen::safeInsets();
    // Rounds to the nearest whole unit: 50 pixels at scale 1.5 become 33.
    auto units = [scale](int v) { return int(float(v) / scale + 0.5f); };
    return For(Rect(0, 0, w / scale, h / scale),
               Rect(view.x / scale, view.y / scale, view.width / scale, view.height / scale),
               {units(px.left), units(px.right), units(px.top), units(px.bottom)}, kMinColumnWidth,
               kMaxColumnWidth);
}

}  // namespace game
