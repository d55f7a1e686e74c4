#pragma once
#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;

// Sets the scale factor of the root canvas on its object: constant, or from the screen
// size against a reference resolution.
class CanvasScaler final : public ComponentT<CanvasScaler, UIBehaviour> {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    // ShorterSide scales by the screen's shorter side against the reference's shorter side,
    // whatever the orientation.
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2, ShorterSide = 3 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    // ConstantPixelSize: the canvas scale factor.
    float scaleFactor = 1.0f;
    // ScaleWithScreenSize: the resolution the layout was made for, and how the screen
    // is matched against it. With MatchWidthOrHeight, 0 matches the width, 1 the height
    // and values between blend the two logarithmically.
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;
    // ScaleWithScreenSize: the scale factor stays within these bounds (buttons keep a
    // usable size on a small screen and do not balloon on a large one).
    float minScaleFactor = 0.0f;
    float maxScaleFactor = 1e9f;

    // The scale factor for a screen of `screen` pixels with the current settings.
    float ScaleFactorFor(Vector2 screen) const;
    static float ScaleWithScreenSize(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match);

    // Applies the settings to `canvas` (the toolkit calls it each frame).
    void Handle(Canvas& canvas, Vector2 screen) const;

    void OnDisable() override;
};

}  // namespace engine
