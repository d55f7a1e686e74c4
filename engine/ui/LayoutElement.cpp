/*
 * Queues a layout rebuild for a live element, after a changed setting or enabling.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ui/UISystem.h"

namespace engine {

void LayoutElement::SetDirty() {
    if (!IsAlive() || !gameObject()) return;
    if (UISystem* ui = UISystem::Current()) ui->MarkLayoutForRebuild(rectTransform());
}

}  // namespace engine
