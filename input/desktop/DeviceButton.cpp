/*
 * Posts only when the pressed state differs from the last one posted. Clearing the latch on each
 * call lets a short tap's release follow on the next.
 */
#include "input/desktop/DeviceButton.h"

#include "input/registry/InputCtrl.h"

namespace game {

void DeviceButton::Post() {
    const bool pressed = held_ > 0 || latched_;
    latched_ = false;
    if (pressed && !posted_) {
        posted_ = true;
        InputCtrl::Update(*this, InputState::Input, true);
    } else if (!pressed && posted_) {
        posted_ = false;
        InputCtrl::Update(*this, InputState::Release, false);
    }
}

}  // namespace game
