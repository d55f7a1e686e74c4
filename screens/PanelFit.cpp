/*
 * Scales a panel down to keep it inside the layout's safe area, and never above its own scale. On
 * enabling and in each LateUpdate, Fit measures the panel's centre in the root canvas, gets a
 * factor from FitScale and applies it to base_, the scale without fitting. written_ remembers the
 * last scale set here, to tell it from one set elsewhere.
 */
#include "screens/PanelFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "screens/ScreenLayout.h"

namespace game {

float PanelFit::FitScale(engine::Rect area, engine::Vector2 center, engine::Vector2 size, float margin) {
    // The room on each side of the centre is divided by the half size and the tightest side wins:
    // centre 70 in a width of 100, size 80 and margin 10 give 20 / 40 = 0.5 on the right.
    const float halfW = size.x * 0.5f, halfH = size.y * 0.5f;
    if (halfW <= 0 || halfH <= 0) return 1.0f;
    float s = 1.0f;
    s = std::min(s, (center.x - area.xMin() - margin) / halfW);
    s = std::min(s, (area.xMax() - margin - center.x) / halfW);
    s = std::min(s, (center.y - area.yMin() - margin) / halfH);
    s = std::min(s, (area.yMax() - margin - center.y) / halfH);
    // The floor keeps the scale positive when the centre lies on or beyond the margin, where the
    // factor is zero or negative.
    return std::max(s, 0.05f);
}

void PanelFit::OnEnable() {
    Fit();
}

void PanelFit::LateUpdate() {
    Fit();
}

void PanelFit::Fit() {
    engine::GameObject* go = gameObject();
    auto* rect = go->GetComponent<engine::RectTransform>();
    const auto* canvas = go->GetComponentInParent<engine::Canvas>();
    if (!rect || !canvas || !canvas->rootCanvas()) return;
    const engine::Canvas* root = canvas->rootCanvas();
    auto* rootRect = root->gameObject()->GetComponent<engine::RectTransform>();
    if (!rootRect) return;
    engine::Transform& t = go->transform();
    // A scale set by someone else since the last fit is the new base.
    if (!wrote_ || t.localScale() != written_) base_ = t.localScale();
    // The panel's centre and unscaled size in the root canvas's rectangle (origin bottom-left).
    const engine::Rect canvasRect = rootRect->rect();
    const engine::Vector3 centerWorld = t.TransformPoint(engine::Vector3(rect->rect().center().x, rect->rect().center().y, 0));
    const engine::Vector3 local = root->transform()->InverseTransformPoint(centerWorld);
    const engine::Vector2 center(local.x - canvasRect.x, local.y - canvasRect.y);
    const ScreenLayout layout = ScreenLayout::InCanvas(*canvas);
    const float fit = FitScale(layout.safe, center, rect->rect().size(), margin);
    // Multiplying base_, not the current scale, keeps repeated fits from shrinking the panel
    // further each frame.
    written_ = engine::Vector3(base_.x * fit, base_.y * fit, base_.z);
    wrote_ = true;
    t.SetLocalScale(written_);
}

}  // namespace game
