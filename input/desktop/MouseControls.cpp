/*
 * Pointer events only record the latest position and set pending flags; Post consumes those flags
 * once a frame and reports the drag to InputCtrl. A drag begins only if the play field test passes
 * on the press.
 */
#include "input/desktop/MouseControls.h"

#include "engine/ui/EventSystem.h"
#include "input/registry/InputCtrl.h"
#include "input/controls/InputPositionPad.h"

namespace game {

const std::string& MouseControls::InputKey() const {
    static const std::string key = "Drag";
    return key;
}

void MouseControls::OnPointerEvent(const engine::PlatformPointerEvent& e) {
    // Touches and pointers with an id of 0 or more skip this block but still reach next_.
    if (!e.isTouch && e.pointerId < 0) {
        position_ = e.position;
        if (e.phase == engine::PointerPhase::Down) used_ = true;
        if (e.button == 0) {
            if (e.phase == engine::PointerPhase::Down && !buttonDown_) {
                buttonDown_ = true;
                pressPending_ = true;
                releasePending_ = false;  // the new press carries on from the last one
            } else if ((e.phase == engine::PointerPhase::Up || e.phase == engine::PointerPhase::Cancel) &&
                       buttonDown_) {
                buttonDown_ = false;
                releasePending_ = true;
            }
        }
    }
    if (next_) next_->OnPointerEvent(e);
}

bool MouseControls::OverPlayField(engine::Vector2 screen) {
    engine::EventSystem* es = engine::EventSystem::current();
    if (!es) return true;
    auto hits = es->RaycastAll(screen);
    if (hits.empty()) return true;
    // Only the front hit decides, so a position pad lying beneath another control does not count.
    engine::GameObject* top = hits.front().gameObject.get();
    return top && top->GetComponentInParent<InputPositionPad>() != nullptr;
}

void MouseControls::Post() {
    bool posted = false;
    if (pressPending_) {
        pressPending_ = false;
        // The field is tested only here, so a drag that later wanders over a control keeps
        // posting.
        dragging_ = OverPlayField(position_);
        posted = dragging_;
    } else {
        posted = dragging_ && buttonDown_;
    }
    if (posted) InputCtrl::Update(*this, InputState::Input, position_);
    // A click between two frames posts its position first and lets go a frame later.
    if (releasePending_ && !posted) {
        // A click on a control ends here too, but as dragging_ is false no Release is posted.
        releasePending_ = false;
        if (dragging_) InputCtrl::Update(*this, InputState::Release, engine::Vector2::zero());
        dragging_ = false;
    }
}

bool MouseControls::TakeUsed() {
    bool u = used_;
    used_ = false;
    return u;
}

}  // namespace game
