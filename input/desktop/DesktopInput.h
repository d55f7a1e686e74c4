#pragma once
// The desktop producers of one runtime: keyboard, gamepad and mouse. The window shell
// hands them its events; at the start of each frame, before any on-screen control posts,
// they post into the registry under the action names. Using the gamepad switches the
// how-to-play pictures to the gamepad version, the keyboard or mouse switches them back.
//
//   auto& desktop = runtime.System<game::DesktopInput>();
//   desktop.mouse().SetNext(&uiPointerBridge);
//   app.SetKeyInput(&desktop.keyboard());
//   app.SetGamepadInput(&desktop.gamepad());
//   app.SetPointerInput(&desktop.mouse());
#include "engine/core/RuntimeSystem.h"
#include "input/desktop/GamepadControls.h"
#include "input/desktop/KeyboardControls.h"
#include "input/desktop/MouseControls.h"

namespace game {

class DesktopInput final : public engine::RuntimeSystem {
public:
    enum class Device { KeyboardMouse, Gamepad };

    // Before the toolkit and every other system of the frame.
    int Order() const override { return -1000; }
    void BeginFrame() override;

    KeyboardControls& keyboard() { return keyboard_; }
    GamepadControls& gamepad() { return gamepad_; }
    MouseControls& mouse() { return mouse_; }
    Device lastDevice() const { return lastDevice_; }

private:
    void Switch(Device device);

    KeyboardControls keyboard_;
    GamepadControls gamepad_;
    MouseControls mouse_;
    // The pictures start as the scene sets them: the keyboard version.
    Device lastDevice_ = Device::KeyboardMouse;
};

}  // namespace game
