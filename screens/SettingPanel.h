#pragma once
// A settings panel (on the title screen and in the pause screen): window size, full
// screen, the three volumes, the language and the on-screen layout. Each time it is shown its controls take the
// current state; the window rows hide on a phone-sized screen.
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Dropdown;
class Slider;
class Toggle;
}  // namespace engine

namespace game {

class SettingPanel : public engine::BehaviourT<SettingPanel> {
public:
    engine::Ref<engine::Dropdown> resolutionDropdown;
    engine::Ref<engine::Toggle> fullscreenToggle;
    std::array<engine::Ref<engine::Slider>, 3> volumeSlides;  // 0 master, 1 music, 2 effects
    engine::Ref<engine::Dropdown> languageDropdown;
    // The on-screen layout (the row of buttons, or the stick with the circle of buttons).
    engine::Ref<engine::Dropdown> controlLayoutDropdown;
    // The rows of the window size and full screen, hidden on a phone-sized screen.
    std::vector<engine::Ref<engine::GameObject>> desktopRows;
    // What Show and Hide show and hide; none: the panel's own object. (The title screen's
    // panel stays active with its content hidden, so it can be reached by name.)
    std::vector<engine::Ref<engine::GameObject>> shownObjects;
    // Hidden while the panel's own object is active, shown again when it closes: the pause
    // screen's card, which would peek out beside the settings where they are scaled down to
    // fit a wide screen.
    std::vector<engine::Ref<engine::GameObject>> coveredObjects;

    void OnEnable() override;
    void OnDisable() override;
    // The full-screen toggle follows a change made elsewhere (F11, the window manager).
    void Update() override;
    const engine::MethodTable* Methods() const override;

    // Fills the controls from the current state (done whenever the panel is shown).
    void Refresh();
    void Show();
    void Hide();
    bool IsShown() const;

private:
    void ShowSelectedLanguage();
    void ShowControlLayout();
    engine::EventToken localeToken_ = 0;
};

}  // namespace game
