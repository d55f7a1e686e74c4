/*
 * Collects gamepad events between frames and turns them into action posts once per frame.
 * OnGamepadEvent records held buttons, new presses, axis values and panel commands; then either
 * Post passes them to the actions or PostHeld lets the actions go. TakePanelCommands has to follow
 * PostHeld, because it clears the panel button names that PostHeld filters by.
 */
#include "input/desktop/GamepadControls.h"

#include <cmath>
#include <optional>

namespace game {

namespace {
std::optional<PanelCommand> PanelCommandOf(const std::string& button) {
    if (button == "dpup") return PanelCommand::Up;
    if (button == "dpdown") return PanelCommand::Down;
    if (button == "dpleft") return PanelCommand::Left;
    if (button == "dpright") return PanelCommand::Right;
    if (button == "a") return PanelCommand::Submit;
    if (button == "b" || button == "start") return PanelCommand::Back;
    return std::nullopt;
}
}  // namespace

DeviceButton* GamepadControls::ButtonFor(const std::string& name) {
    if (name == "leftshoulder") return &blockL_;
    if (name == "rightshoulder") return &blockR_;
    if (name == "a") return &drop_;
    if (name == "x") return &flip_;
    if (name == "start") return &toggleEsc_;
    return nullptr;
}

void GamepadControls::OnGamepadEvent(const engine::GamepadEvent& e) {
    using engine::GamepadEventType;
    switch (e.type) {
        case GamepadEventType::Connected:
            break;
        case GamepadEventType::Disconnected: {
            // Whatever the lost controller held is let go.
            for (auto it = down_.begin(); it != down_.end();) {
                if (it->first != e.deviceId) {
                    ++it;
                    continue;
                }
                // Lifts once per held entry, so an action also held on another controller stays
                // pressed.
                if (DeviceButton* b = ButtonFor(it->second)) b->Lift();
                it = down_.erase(it);
            }
            std::erase_if(axes_, [&](const auto& kv) { return kv.first.first == e.deviceId; });
            break;
        }
        case GamepadEventType::ButtonDown: {
            used_ = true;
            // A repeated down without an up is dropped; counting it twice would leave the action
            // held after a single lift.
            if (!down_.insert({e.deviceId, e.name}).second) break;
            pressed_.insert(e.name);
            if (auto command = PanelCommandOf(e.name)) {
                panelCommands_.push_back(*command);
                panelButtons_.insert(e.name);
            }
            if (DeviceButton* b = ButtonFor(e.name)) b->Press();
            // Remembers a tap that ends before the next Post, when down_ no longer holds it.
            if (e.name == "dpleft") dpadTaps_ = -1;
            if (e.name == "dpright") dpadTaps_ = 1;
            break;
        }
        case GamepadEventType::ButtonUp: {
            if (down_.erase({e.deviceId, e.name}) == 0) break;
            if (DeviceButton* b = ButtonFor(e.name)) b->Lift();
            break;
        }
        case GamepadEventType::Axis: {
            float rest =
                (e.name == "lefttrigger" || e.name == "righttrigger") ? kTriggerDeadZone : kStickDeadZone;
            if (std::fabs(e.value) > rest) used_ = true;
            axes_[{e.deviceId, e.name}] = e.value;
            break;
        }
    }
}

float GamepadControls::Axis(const char* name) const {
    float best = 0;
    // The strongest deflection among the controllers wins with its sign kept: 0.3 and -0.8 give
    // -0.8.
    for (const auto& [k, v] : axes_)
        if (k.second == name && std::fabs(v) > std::fabs(best)) best = v;
    return best;
}

bool GamepadControls::WasPressedThisFrame(const std::string& button) const {
    return pressedThisFrame_.count(button) != 0;
}

void GamepadControls::Post() {
    pressedThisFrame_.swap(pressed_);
    pressed_.clear();
    bool left = dpadTaps_<0, right = dpadTaps_> 0;
    dpadTaps_ = 0;
    for (const auto& [device, name] : down_) {
        left = left || name == "dpleft";
        right = right || name == "dpright";
    }
    float move = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    // Left and right together cancel to 0, which also lets the stick decide.
    if (move == 0) {
        float stick = Axis("leftx");
        if (std::fabs(stick) > kStickDeadZone) move = stick;
    }
    move_.Post(move);

    float lt = Axis("lefttrigger"), rt = Axis("righttrigger");
    // The triggers oppose each other: with both past the dead zone, 0.75 right and 0.5 left give
    // 0.25.
    float bowl = (rt > kTriggerDeadZone ? rt : 0.0f) - (lt > kTriggerDeadZone ? lt : 0.0f);
    bowl_.Post(bowl);

    for (DeviceButton* b : {&blockL_, &blockR_, &drop_, &flip_, &toggleEsc_}) b->Post();
}

void GamepadControls::PostHeld() {
    pressedThisFrame_.clear();
    // Presses that became panel commands are withheld, so one press does not act twice.
    for (const std::string& b : pressed_)
        if (!panelButtons_.count(b)) pressedThisFrame_.insert(b);
    pressed_.clear();
    dpadTaps_ = 0;
    // Held buttons let go; sticks and triggers read again once they move.
    down_.clear();
    // With down_ emptied, the later up event of a held button finds no entry and is ignored; the
    // button must be pressed anew to act.
    axes_.clear();
    move_.Post(0);
    bowl_.Post(0);
    for (DeviceButton* b : {&blockL_, &blockR_, &drop_, &flip_, &toggleEsc_}) {
        // Cancel comes first, since a latched press would otherwise still be posted.
        b->Cancel();
        b->Post();
    }
}

std::vector<PanelCommand> GamepadControls::TakePanelCommands() {
    std::vector<PanelCommand> out;
    out.swap(panelCommands_);
    panelButtons_.clear();
    return out;
}

bool GamepadControls::TakeUsed() {
    bool u = used_;
    used_ = false;
    return u;
}

}  // namespace game
