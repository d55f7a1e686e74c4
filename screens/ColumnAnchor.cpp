/*
 * Turns a point inside one part of the layout into anchors given as fractions of the whole screen,
 * then optionally shrinks the node to fit. Place runs on enabling and again in LateUpdate, so the
 * node follows changes of screen size or layout without being told.
 */
#include "screens/ColumnAnchor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "screens/ScreenLayout.h"

namespace game {

void ColumnAnchor::OnEnable() {
    Place();
}

void ColumnAnchor::LateUpdate() {
    Place();
}

void ColumnAnchor::Place() {
    engine::GameObject* go = gameObject();
    auto* rect = go->GetComponent<engine::RectTransform>();
    const auto* canvas = go->GetComponentInParent<engine::Canvas>();
    if (!rect || !canvas) return;
    const ScreenLayout layout = ScreenLayout::InCanvas(*canvas);
    const engine::Rect& screen = layout.screen;
    if (screen.width <= 0 || screen.height <= 0) return;
    const engine::Rect part = area == Area::Left ? layout.left : area == Area::Right ? layout.right : layout.middle;
    // A part at x 1500, 400 wide, on a screen of 2000, with anchor.x 0.5, gives 1700 / 2000 =
    // 0.85.
    const engine::Vector2 at((part.x + anchor.x * part.width) / screen.width,
                             (part.y + anchor.y * part.height) / screen.height);
    if (rect->anchorMin() != at || rect->anchorMax() != at) rect->SetAnchors(at, at);
    if (rect->anchoredPosition() != position) rect->SetAnchoredPosition(position);

    if (fitWidthMargin < 0 && underFieldFraction <= 0) return;
    const engine::Vector2 size = rect->rect().size();
    float scale = 1.0f;
    if (fitWidthMargin >= 0 && size.x > 0)
        scale = std::min(scale, (part.width - 2 * fitWidthMargin) / size.x);
    if (underFieldFraction > 0 && !layout.sideColumns && size.y > 0) {
        // The node's top above the screen's bottom at scale 1, and the line it keeps under.
        const float bottom = part.y + anchor.y * part.height + position.y - rect->pivot().y * size.y;
        // With bottom at 100, a height of 400 and the limit at 400, the scale is capped at 300 /
        // 400 = 0.75.
        const float limit = layout.field.y + underFieldFraction * layout.field.height;
        if (bottom + size.y > limit && limit > bottom) scale = std::min(scale, (limit - bottom) / size.y);
    }
    // minScale beats both fits, and it also catches the negative quotient that arises when the two
    // margins are wider than the part.
    scale = std::clamp(scale, minScale, 1.0f);
    go->transform().SetLocalScale({scale, scale, 1});
}

}  // namespace game
