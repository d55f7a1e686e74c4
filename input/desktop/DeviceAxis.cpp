/*
 * The active_ flag remembers that a value was posted, so only the first 0 after movement posts a
 * Release.
 */
#include "input/desktop/DeviceAxis.h"

#include "input/registry/InputCtrl.h"

namespace game {

void DeviceAxis::Post(float value) {
    if (value != 0) {
        active_ = true;
        InputCtrl::Update(*this, InputState::Input, value);
    } else if (active_) {
        active_ = false;
        InputCtrl::Update(*this, InputState::Release, 0.0f);
    }
}

}  // namespace game
