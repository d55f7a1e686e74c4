/*
 * Compares the screen's height-to-width ratio with a limit once, in Start, and adjusts the canvas
 * scaler and camera to suit.
 */
#include "screens/CanvasRatioManager.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"

namespace game {

float CanvasRatioManager::OrthographicSizeFor(float width, float height, float shownWidth) {
    // Orthographic size is half the visible height: 1080 x 2400 showing 6 units across gives 2400
    // * 6 / 1080 = 13.33 units of height, so 6.67.
    return height * shownWidth / width * 0.5f;
}

void CanvasRatioManager::Start() {
    auto* scaler = gameObject()->GetComponent<engine::CanvasScaler>();
    const float w = float(engine::Screen::width());
    const float h = float(engine::Screen::height());
    // Guards the divisions by width here and in OrthographicSizeFor.
    if (w <= 0) return;
    if (h / w > kTallRatio) {
        if (scaler) scaler->matchWidthOrHeight = 0;
        if (engine::Camera* cam = engine::Camera::main())
            cam->orthographicSize = OrthographicSizeFor(w, h, shownWidth);
    } else if (scaler) {
        scaler->matchWidthOrHeight = 1;
    }
}

}  // namespace game
