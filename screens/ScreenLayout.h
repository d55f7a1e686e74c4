#pragma once
// The one layout every screen shape shares. The play field is the largest 9:16 area in the
// middle of the camera's view. Beside it, a window wider than the field keeps two side
// columns; when both are wide enough for the HUD (hearts, pause, next pieces, the emotion
// wheel, the on-screen controls) the HUD stands in them, otherwise (phones, tablets) it
// lies over the screen's own left and right edges as on the reference 1080 x 1920 portrait
// screen. Everything keeps inside the safe area the platform reports.
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Screen.h"

namespace engine {
class Canvas;
}

namespace game {

struct ScreenLayout {
    // A side column narrower than this (canvas units) takes no HUD: the HUD then lies over
    // the screen's edges.
    static constexpr float kMinColumnWidth = 440;
    // A wider column keeps this much next to the field, so that on an ultra-wide screen
    // the HUD stays near the play instead of in the far corners.
    static constexpr float kMaxColumnWidth = 720;
    // The aspect (width / height) of the play field.
    static constexpr float kFieldAspect = 9.0f / 16.0f;

    engine::Rect screen;  // the whole screen
    engine::Rect safe;    // the screen minus what the platform reports as covered
    engine::Rect field;   // the play field's 9:16 area
    engine::Rect left;    // where the HUD's left part goes
    engine::Rect right;   // where its right part goes
    // Between the columns (the field's width, the safe area's height) when there are side
    // columns, else the safe area: where the rows across the top and the hints go.
    engine::Rect middle;
    bool sideColumns = false;

    // The layout of a `screen` (any unit) whose camera shows `view`, with `insets` in the
    // same unit; `minColumn` is the narrowest column that takes the HUD, `maxColumn` the
    // widest it uses.
    static ScreenLayout For(engine::Rect screen, engine::Rect view, engine::SafeInsets insets, float minColumn,
                            float maxColumn);
    // The largest 9:16 rectangle centred in `view`.
    static engine::Rect FieldIn(engine::Rect view);
    // The current screen's layout in pixels (origin bottom-left).
    static ScreenLayout Current();
    // The current screen's layout in the canvas units of `canvas`'s root canvas (origin
    // at the canvas rectangle's bottom-left corner).
    static ScreenLayout InCanvas(const engine::Canvas& canvas);
};

}  // namespace game
