#pragma once
// A game controller, posting under the action names:
//   d-pad left/right or left stick   move the held piece   ("BlockMoveLR")
//   LB / RB                          turn the piece        ("BlockL" / "BlockR")
//   LT / RT                          turn the bowl         ("BowlRotLR": RT minus LT)
//   A                                drop                  ("Drop")
//   X                                flip                  ("Flip")
//   Start                            pause                 ("ToggleEsc")
// While a modal panel is shown, the panel takes the gamepad instead: the d-pad moves its
// focus, A presses the focused control, B or Start its Back.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/GamepadInput.h"
#include "input/desktop/DeviceAxis.h"
#include "input/desktop/DeviceButton.h"
#include "input/desktop/PanelCommand.h"

namespace game {

class GamepadControls final : public engine::GamepadInput {
public:
    // Stick deflections and trigger pulls at or below these read as rest.
    static constexpr float kStickDeadZone = 0.3f;
    static constexpr float kTriggerDeadZone = 0.15f;

    void OnGamepadEvent(const engine::GamepadEvent& e) override;
    // Posts this frame's state; the DesktopInput system calls it at the start of each frame.
    void Post();
    // Instead of Post while a modal panel holds the gamepad: every action lets go, buttons
    // held now count again only once pressed anew, and the panel's buttons are not seen as
    // pressed this frame by anything else.
    void PostHeld();
    // The panel commands of the buttons pressed since the last call.
    std::vector<PanelCommand> TakePanelCommands();
    // Whether a button went down or a stick or trigger left its rest since the last call.
    bool TakeUsed();
    // Whether a button of that SDL name ("a", "start") went down on any controller between
    // the previous frame's start and this one's.
    bool WasPressedThisFrame(const std::string& button) const;

private:
    DeviceButton* ButtonFor(const std::string& name);
    float Axis(const char* name) const;  // the strongest over every controller

    DeviceAxis move_{"BlockMoveLR"};
    DeviceAxis bowl_{"BowlRotLR"};
    DeviceButton blockL_{"BlockL"}, blockR_{"BlockR"}, drop_{"Drop"}, flip_{"Flip"}, toggleEsc_{"ToggleEsc"};
    std::set<std::pair<int, std::string>> down_;  // (controller, button)
    std::map<std::pair<int, std::string>, float> axes_;
    int dpadTaps_ = 0;  // -1 / +1 for a d-pad tap between two frames
    bool used_ = false;
    std::set<std::string> pressed_, pressedThisFrame_;
    std::vector<PanelCommand> panelCommands_;
    std::set<std::string> panelButtons_;  // the buttons behind panelCommands_
};

}  // namespace game
