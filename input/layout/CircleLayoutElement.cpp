/*
 * Asks the current UI system to rebuild the layout from this child's cached rectangle, and does
 * nothing when component, object or UI system is missing.
 */
#include "input/layout/CircleLayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UISystem.h"

namespace game {

engine::RectTransform* CircleLayoutElement::Rect() {
    if (!m_Rect) m_Rect = rectTransform();
    return m_Rect.get();
}

void CircleLayoutElement::SetDirty() {
    if (!IsAlive() || !gameObject()) return;
    if (engine::UISystem* ui = engine::UISystem::Current()) ui->MarkLayoutForRebuild(Rect());
}

}  // namespace game
