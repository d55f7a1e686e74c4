/*
 * Posts the three devices in a fixed order each frame, then decides from their used flags which
 * device the player is on. The how-to-play pictures are told only when that device changes.
 */
#include "input/desktop/DesktopInput.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "input/game/HowToPlaySwitcher.h"

namespace game {

void DesktopInput::BeginFrame() {
    keyboard_.Post();
    gamepad_.Post();
    mouse_.Post();
    const bool pad = gamepad_.TakeUsed();
    // The single | calls both, so both flags are cleared; || would leave the mouse flag set for a
    // later frame.
    const bool keyMouse = keyboard_.TakeUsed() | mouse_.TakeUsed();
    // If both kinds were used in one frame, the last device stays.
    if (pad && !keyMouse) Switch(Device::Gamepad);
    if (keyMouse && !pad) Switch(Device::KeyboardMouse);
}

void DesktopInput::Switch(Device device) {
    if (device == lastDevice_) return;
    lastDevice_ = device;
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt) return;
    for (engine::Scene* scene : rt->scenes().AllScenes())
        for (auto& root : scene->roots()) {
            if (!root->IsAlive()) continue;
            for (HowToPlaySwitcher* s : root->GetComponentsInChildren<HowToPlaySwitcher>(true)) {
                if (device == Device::Gamepad)
                    s->OnPadUsed();
                else
                    s->OnKeyMouseUsed();
            }
        }
}

}  // namespace game
