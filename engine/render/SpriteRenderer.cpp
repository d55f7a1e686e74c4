/*
 * Keeps a sprite component registered with the renderer while it is enabled, and works out its box
 * in the world. Both hooks do nothing when there is no renderer.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine {

SpriteRenderer::SpriteRenderer() : creationIndex_(Renderer::NextCreationIndex()) {}

// Copies the drawing settings but takes a fresh creation index, so a copy sorts as a new sprite.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : ComponentT<SpriteRenderer>(other), ColorAnimatable(other), sprite(other.sprite), color(other.color),
      sortingOrder(other.sortingOrder), flipX(other.flipX), flipY(other.flipY),
      overlaySortingOrder(other.overlaySortingOrder), enabled_(other.enabled_),
      creationIndex_(Renderer::NextCreationIndex()) {}

void SpriteRenderer::SetEnabled(bool value) { ApplyEnabled(enabled_, value); }

void SpriteRenderer::OnEnable() {
    if (auto* r = Renderer::Current()) r->Add(this);
}

void SpriteRenderer::OnDisable() {
    if (auto* r = Renderer::Find()) r->Remove(this);
}

Rect SpriteRenderer::bounds() const {
    if (!sprite || !gameObject()) return {};
    Rect b = sprite->bounds();
    const Transform& t = gameObject()->transform();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // A turned sprite needs all four corners to find its box. Flips mirror about the pivot before
    // the transform: with flipX, edges at -1 and 3 move to 1 and -3.
    for (Vector2 c : {b.min(), Vector2(b.xMax(), b.yMin()), b.max(), Vector2(b.xMin(), b.yMax())}) {
        Vector3 w = t.TransformPoint(Vector3(flipX ? -c.x : c.x, flipY ? -c.y : c.y, 0));
        x0 = std::min(x0, w.x);
        y0 = std::min(y0, w.y);
        x1 = std::max(x1, w.x);
        y1 = std::max(y1, w.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

}  // namespace engine
