#pragma once
// Keys of a desktop keyboard, posting under the action names:
//   Left/Right arrows or A/D  move the held piece   ("BlockMoveLR")
//   Q / E                     turn the piece        ("BlockL" / "BlockR")
//   Z / C                     turn the bowl         ("BowlL" / "BowlR")
//   F                         flip                  ("Flip")
//   Space or Down arrow       drop                  ("Drop")
//   Esc or P                  pause                 ("ToggleEsc")
// While a modal panel is shown, the panel takes the keyboard instead: the arrows (and Tab,
// Shift+Tab) move its focus, Enter or Space presses the focused control, Esc or P its Back.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/KeyInput.h"
#include "input/desktop/DeviceAxis.h"
#include "input/desktop/DeviceButton.h"
#include "input/desktop/PanelCommand.h"

namespace game {

class KeyboardControls final : public engine::KeyInput {
public:
    KeyboardControls();

    void OnKeyEvent(const engine::KeyEvent& e) override;
    // Posts this frame's state; the DesktopInput system calls it at the start of each frame.
    void Post();
    // Instead of Post while a modal panel holds the keyboard: every action lets go, the
    // keys held now count again only once pressed anew, and the panel's keys are not seen
    // as pressed this frame by anything else.
    void PostHeld();
    // The panel commands of the keys pressed since the last call (auto-repeated arrows too).
    std::vector<PanelCommand> TakePanelCommands();
    // Whether a key went down since the last call.
    bool TakeUsed();
    // Whether the named key (the window's name, compared without case, bound or not) went
    // down between the previous frame's start and this one's.
    bool WasPressedThisFrame(std::string_view key) const;

private:
    enum class Target { MoveLeft, MoveRight, BlockL, BlockR, BowlL, BowlR, Flip, Drop, ToggleEsc };
    struct Binding {
        std::string_view key;  // the window's key name, compared without case
        Target target;
    };
    static const std::array<Binding, 13>& Bindings();
    DeviceButton* ButtonFor(Target t);

    DeviceAxis move_{"BlockMoveLR"};
    DeviceButton blockL_{"BlockL"}, blockR_{"BlockR"}, bowlL_{"BowlL"}, bowlR_{"BowlR"};
    DeviceButton flip_{"Flip"}, drop_{"Drop"}, toggleEsc_{"ToggleEsc"};
    std::array<bool, 13> down_{};  // by binding
    bool moveTapLeft_ = false, moveTapRight_ = false;
    bool used_ = false;
    std::vector<std::string> pressed_, pressedThisFrame_;
    std::vector<PanelCommand> panelCommands_;
    std::vector<std::string> panelKeys_;  // the keys behind panelCommands_
};

}  // namespace game
