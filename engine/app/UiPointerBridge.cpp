/*
 * Translates each window pointer event into the UI toolkit's type and queues it there; without a
 * current UI system the event is dropped.
 */
#include "engine/app/UiPointerBridge.h"

#include "engine/ui/PointerEvent.h"
#include "engine/ui/UISystem.h"

namespace engine {

void UiPointerBridge::OnPointerEvent(const PlatformPointerEvent& e) {
    UISystem* ui = UISystem::Current();
    if (!ui) return;
    PointerEvent p;
    // A cancelled touch (the system took it) ends like a release.
    p.kind = e.phase == PointerPhase::Down ? PointerEvent::Kind::Down
             : e.phase == PointerPhase::Move ? PointerEvent::Kind::Move
                                             : PointerEvent::Kind::Up;
    p.pointerId = e.pointerId;
    p.position = e.position;
    // Anything but 1 or 2 becomes Left, including the -1 of a mouse move with no button held.
    p.button = e.button == 1 ? PointerEvent::Button::Right
               : e.button == 2 ? PointerEvent::Button::Middle
                               : PointerEvent::Button::Left;
    ui->QueuePointer(p);
}

}  // namespace engine
