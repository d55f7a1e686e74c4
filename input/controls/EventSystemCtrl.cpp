/*
 * On enabling, counts the other active event systems and switches off the object of its own if
 * there are any.
 */
#include "input/controls/EventSystemCtrl.h"

#include "engine/ui/UISystem.h"

namespace game {

void EventSystemCtrl::OnEnable() {
    if (!es) es = gameObject()->GetComponentInChildren<engine::EventSystem>(true);
    engine::EventSystem* mine = es.get();
    if (!mine) return;
    int others = 0;
    if (engine::UISystem* ui = engine::UISystem::Current())
        for (engine::EventSystem* e : ui->eventSystems())
            if (e != mine && e->IsActiveAndEnabled()) ++others;
    // The newcomer gives way; the event system that was already active is left untouched.
    if (others > 0) mine->gameObject()->SetActive(false);
}

}  // namespace game
