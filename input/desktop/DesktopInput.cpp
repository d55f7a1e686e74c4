#include "input/desktop/DesktopInput.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/UISystem.h"
#include "input/game/HowToPlaySwitcher.h"

namespace game {

namespace {

void Apply(PanelCommand command) {
    // Each command goes to the panel on top at its turn: a Back may have closed the last one.
    engine::ModalPanel* panel = engine::ModalPanel::Topmost();
    if (!panel) return;
    switch (command) {
        case PanelCommand::Up: panel->Navigate({0, 1}); break;
        case PanelCommand::Down: panel->Navigate({0, -1}); break;
        case PanelCommand::Left: panel->Navigate({-1, 0}); break;
        case PanelCommand::Right: panel->Navigate({1, 0}); break;
        case PanelCommand::Submit: panel->Submit(); break;
        case PanelCommand::Back: panel->Back(); break;
    }
}

}  // namespace

void DesktopInput::BeginFrame() {
    // A modal panel holds the keyboard and the gamepad: their keys work the panel and
    // nothing behind it hears them (Esc closes the panel rather than pausing the game).
    if (engine::ModalPanel::Topmost()) {
        keyboard_.PostHeld();
        gamepad_.PostHeld();
        std::vector<PanelCommand> commands = keyboard_.TakePanelCommands();
        for (PanelCommand c : gamepad_.TakePanelCommands()) commands.push_back(c);
        for (PanelCommand c : commands) Apply(c);
    } else {
        keyboard_.Post();
        gamepad_.Post();
        keyboard_.TakePanelCommands();
        gamepad_.TakePanelCommands();
    }
    mouse_.Post();
    const bool pad = gamepad_.TakeUsed();
    const bool keys = keyboard_.TakeUsed();
    const bool keyMouse = keys | mouse_.TakeUsed();
    // The focus frame shows for keyboard and gamepad players; a pointer press hides it.
    if (pad || keys)
        if (auto* ui = engine::UISystem::Current()) ui->SetFocusShown(true);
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
