/*
 * Ties a drawable element to its surroundings: it finds the enclosing canvas, tests hits against
 * the rectangle, requests layout rebuilds and reads the picture offset from the material.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"

namespace engine {

Canvas* Graphic::canvas() const { return Canvas::Enclosing(gameObject()); }

bool Graphic::Raycast(Vector2 screenPoint, Camera* eventCamera) const {
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
}

void Graphic::SetLayoutDirty() {
    if (UISystem* ui = UISystem::Current()) ui->MarkLayoutForRebuild(rectTransform());
}

Vector2 Graphic::ScrollOffset() const {
    // Looked up once, on the first call, then shared by every graphic.
    static const int kScrollValue = Shader::PropertyToID("_ScrollValue");
    if (!material_ || !material_->HasProperty(kScrollValue)) return Vector2::zero();
    Vector4 v = material_->GetVector(kScrollValue);
    return {v.x, v.y};
}

}  // namespace engine
