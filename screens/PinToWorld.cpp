/*
 * Each late update takes the target's world point through the camera to screen pixels, then
 * divides by the root canvas's scale to place and size the node.
 */
#include "screens/PinToWorld.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

void PinToWorld::LateUpdate() {
    const bool shown = target && target->activeInHierarchy();
    // shown_ starts at -1, so the first pass sets the children either way; later passes touch them
    // only on a change.
    if (int(shown) != shown_) {
        shown_ = int(shown);
        for (auto& child : gameObject()->children())
            if (child->IsAlive()) child->SetActive(shown);
    }
    engine::Camera* cam = engine::Camera::main();
    auto* rect = engine::RectTransform::Of(gameObject());
    const engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>();
    if (!shown || !cam || !rect || !canvas || !canvas->rootCanvas() || cam->orthographicSize <= 0) return;
    const engine::Canvas* root = canvas->rootCanvas();
    const float scale = root->scaleFactor();
    const engine::Rect area = root->pixelRect();
    const engine::Vector3 p = cam->WorldToScreenPoint(target->transform().position() + offset);
    const float pixelsPerWorldUnit = cam->pixelRect().height / (2 * cam->orthographicSize);
    // A 1920 pixel high view with orthographicSize 14, canvas scale 1 and the default units gives
    // 1; orthographicSize 28 gives 0.5.
    const float s = pixelsPerWorldUnit / (scale * canvasUnitsPerWorldUnit);
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetAnchoredPosition({(p.x - area.x) / scale, (p.y - area.y) / scale});
    gameObject()->transform().SetLocalScale({s, s, 1});
}

}  // namespace game
