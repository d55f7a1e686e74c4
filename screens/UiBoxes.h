#pragma once
// Where every shown interface element is on the screen, for the driver's `state` and the
// layout checks: texts, images, controls and panels with their screen rectangles, and the
// play field's and the bowl's boxes.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Rect.h"

namespace game {

struct UiBox {
    enum class Kind { Text, Image, Control, Panel };
    std::string name;
    Kind kind = Kind::Image;
    // Screen pixels, origin bottom-left, y up. A text's box is the one its glyphs take.
    engine::Rect rect;
    // The nearest enclosing panel (see PanelFit); empty when none.
    std::string panel;
    std::string text;  // texts only
    // The root canvas it is drawn on (the layer it belongs to).
    std::string canvas;
    // Panels only: the rectangle inside the panel's frame, where its content belongs.
    engine::Rect inner;

    static const char* KindName(Kind kind);
};

// Every element drawn this frame that has a rectangle, in drawing order: shown, not
// transparent (controls count even when invisible: they take touches), not scaled to
// nothing and at least partly on the screen. A control (a button, toggle, slider,
// dropdown, on-screen input) counts once, as a control, not also as its image.
std::vector<UiBox> CollectUiBoxes();

// The play field's 9:16 area on the screen.
engine::Rect FieldScreenRect();
// The screen box of the active mode's bowl with its rim; none while no bowl is shown.
std::optional<engine::Rect> BowlScreenRect();

}  // namespace game
