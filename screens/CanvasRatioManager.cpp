/*
 * Keeps a chosen world width in view on tall screens by deriving the camera's orthographic size
 * from the screen's proportions. Start applies this once to the main camera and picks the canvas
 * match, while FieldOrthographicSize computes a size for callers that set the camera themselves,
 * borrowing shownWidth from a manager found in the scenes.
 */
#include "screens/CanvasRatioManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"

namespace game {

// Orthographic size is half the visible height: 1080 x 2400 showing 6 units gives 2400 * 6 / 1080
// * 0.5 = 6.67. The width must not be zero.
float CanvasRatioManager::OrthographicSizeFor(float width, float height, float shownWidth) {
    return height * shownWidth / width * 0.5f;
}

float CanvasRatioManager::FieldOrthographicSize(float fieldSize) {
    const float w = float(engine::Screen::width());
    const float h = float(engine::Screen::height());
    const CanvasRatioManager* ratio = nullptr;
    if (engine::Runtime* rt = engine::Runtime::Current())
        for (engine::Scene* scene : rt->scenes().AllScenes())
            for (engine::GameObject* root : scene->GetRootGameObjects())
                if (!ratio) ratio = root->GetComponentInChildren<CanvasRatioManager>(true);
    if (w <= 0 || !ratio || h / w <= kTallRatio) return fieldSize;
    // The larger size wins, so the fit never shows less height than fieldSize.
    return std::max(fieldSize, OrthographicSizeFor(w, h, ratio->shownWidth));
}

void CanvasRatioManager::Start() {
    auto* scaler = gameObject()->GetComponent<engine::CanvasScaler>();
    const float w = float(engine::Screen::width());
    const float h = float(engine::Screen::height());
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
