/*
 * Works out a scale factor from the screen size and writes it to the canvas passed to Handle,
 * together with the reference pixels per unit. Disabling the scaler puts the canvas on its object
 * back to factor 1.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScaler::ScaleWithScreenSize(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match) {
    // A side of zero or less has no usable ratio or logarithm, so the scale stays neutral.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    switch (mode) {
        case ScreenMatchMode::Expand:
            return std::min(screen.x / reference.x, screen.y / reference.y);
        case ScreenMatchMode::Shrink:
            return std::max(screen.x / reference.x, screen.y / reference.y);
        case ScreenMatchMode::ShorterSide:
            return std::min(screen.x, screen.y) / std::min(reference.x, reference.y);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Blending in log space keeps a match of 0.5 neutral: doubling the width and
            // halving the height leaves the scale unchanged.
            float logWidth = std::log2(screen.x / reference.x);
            float logHeight = std::log2(screen.y / reference.y);
            // For 1600 by 600 against 800 by 600 the logs are 1 and 0; a match of 0.5 gives 2^0.5,
            // about 1.41.
            float weighted = Mathf::Lerp(logWidth, logHeight, match);
            return std::pow(2.0f, weighted);
        }
    }
}

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
    // The upper bound is raised to the minimum if it lies below it, because std::clamp requires
    // ordered bounds. The constant factor skips these bounds.
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize)
        return std::clamp(ScaleWithScreenSize(screen, referenceResolution, screenMatchMode, matchWidthOrHeight),
                          minScaleFactor, std::max(minScaleFactor, maxScaleFactor));
    return scaleFactor;
}

void CanvasScaler::Handle(Canvas& canvas, Vector2 screen) const {
    canvas.SetScaleFactor(ScaleFactorFor(screen));
    canvas.referencePixelsPerUnit = referencePixelsPerUnit;
}

void CanvasScaler::OnDisable() {
    if (auto* c = gameObject()->GetComponent<Canvas>()) c->SetScaleFactor(1.0f);
}

}  // namespace engine
