/*
 * Collects key events as they arrive and turns them into posted input once per frame. OnKeyEvent
 * updates the held flags, the tap flags, the buttons and the panel queue; then either Post or
 * PostHeld passes that state on. Panel commands are queued whether or not a panel is shown, and
 * stay until TakePanelCommands empties the queue. PostHeld reads the key names that
 * TakePanelCommands clears, so it has to run first in a frame.
 */
#include "input/desktop/KeyboardControls.h"

#include <strings.h>

#include <algorithm>
#include <optional>

namespace game {

const std::array<KeyboardControls::Binding, 13>& KeyboardControls::Bindings() {
    // An entry's position here is also its index in down_, so both arrays need the same length.
    // Keys sharing a target have separate flags: letting go of A while Left is down keeps the
    // piece moving left.
    static const std::array<Binding, 13> bindings{{
        {"Left", Target::MoveLeft},
        {"A", Target::MoveLeft},
        {"Right", Target::MoveRight},
        {"D", Target::MoveRight},
        {"Q", Target::BlockL},
        {"E", Target::BlockR},
        {"Z", Target::BowlL},
        {"C", Target::BowlR},
        {"F", Target::Flip},
        {"Space", Target::Drop},
        {"Down", Target::Drop},
        {"Escape", Target::ToggleEsc},
        {"P", Target::ToggleEsc},
    }};
    return bindings;
}

KeyboardControls::KeyboardControls() = default;

namespace {
bool Named(std::string_view key, std::string_view name) {
    return key.size() == name.size() && strncasecmp(key.data(), name.data(), key.size()) == 0;
}

std::optional<PanelCommand> PanelCommandOf(const engine::KeyEvent& e) {
    // The focus keys are tested before the repeat check, so holding one keeps stepping the focus.
    if (Named(e.key, "Up")) return PanelCommand::Up;
    if (Named(e.key, "Down")) return PanelCommand::Down;
    if (Named(e.key, "Left")) return PanelCommand::Left;
    if (Named(e.key, "Right")) return PanelCommand::Right;
    if (Named(e.key, "Tab")) return e.shift ? PanelCommand::Up : PanelCommand::Down;
    if (e.repeat) return std::nullopt;  // a held Enter or Esc acts once
    if (Named(e.key, "Return") || Named(e.key, "Keypad Enter") || Named(e.key, "Space"))
        return PanelCommand::Submit;
    if (Named(e.key, "Escape") || Named(e.key, "P")) return PanelCommand::Back;
    return std::nullopt;
}
}  // namespace

// Null for MoveLeft and MoveRight, which feed the axis through down_ and the tap flags instead.
DeviceButton* KeyboardControls::ButtonFor(Target t) {
    switch (t) {
        case Target::BlockL:
            return &blockL_;
        case Target::BlockR:
            return &blockR_;
        case Target::BowlL:
            return &bowlL_;
        case Target::BowlR:
            return &bowlR_;
        case Target::Flip:
            return &flip_;
        case Target::Drop:
            return &drop_;
        case Target::ToggleEsc:
            return &toggleEsc_;
        default:
            return nullptr;
    }
}

void KeyboardControls::OnKeyEvent(const engine::KeyEvent& e) {
    if (e.down)
        if (auto command = PanelCommandOf(e)) {
            panelCommands_.push_back(*command);
            panelKeys_.push_back(e.key);
        }
    // Repeats end here, so a held key counts as one press for used_, pressed_ and the bindings.
    if (e.repeat) return;
    if (e.down) {
        used_ = true;
        pressed_.push_back(e.key);
    }
    const auto& bindings = Bindings();
    for (size_t i = 0; i < bindings.size(); ++i) {
        const Binding& b = bindings[i];
        if (b.key.size() != e.key.size() || strncasecmp(b.key.data(), e.key.data(), b.key.size()) != 0)
            continue;
        if (down_[i] == e.down) return;  // a down or up the key already had
        down_[i] = e.down;
        if (DeviceButton* button = ButtonFor(b.target)) {
            if (e.down)
                button->Press();
            else
                button->Lift();
        } else if (e.down) {
            // A tap between two frames still moves once.
            (b.target == Target::MoveLeft ? moveTapLeft_ : moveTapRight_) = true;
        }
        return;
    }
}

void KeyboardControls::Post() {
    pressedThisFrame_.swap(pressed_);
    pressed_.clear();
    const auto& bindings = Bindings();
    bool left = moveTapLeft_, right = moveTapRight_;
    for (size_t i = 0; i < bindings.size(); ++i) {
        if (!down_[i]) continue;
        if (bindings[i].target == Target::MoveLeft) left = true;
        if (bindings[i].target == Target::MoveRight) right = true;
    }
    moveTapLeft_ = moveTapRight_ = false;
    // Opposite directions cancel: Left held with Right tapped gives 1 - 1 = 0, Left alone 0 - 1 =
    // -1.
    move_.Post((right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f));
    for (DeviceButton* b : {&blockL_, &blockR_, &bowlL_, &bowlR_, &flip_, &drop_, &toggleEsc_}) b->Post();
}

void KeyboardControls::PostHeld() {
    pressedThisFrame_.clear();
    // A key that also gave a panel command is dropped; another key, such as F, still shows as
    // pressed.
    for (std::string& key : pressed_)
        if (std::none_of(panelKeys_.begin(), panelKeys_.end(), [&](const std::string& k) { return Named(k, key); }))
            pressedThisFrame_.push_back(std::move(key));
    pressed_.clear();
    // With its flag cleared, a key still held sends only repeats, which OnKeyEvent drops, and its
    // later release changes nothing.
    down_.fill(false);
    moveTapLeft_ = moveTapRight_ = false;
    move_.Post(0);
    for (DeviceButton* b : {&blockL_, &blockR_, &bowlL_, &bowlR_, &flip_, &drop_, &toggleEsc_}) {
        b->Cancel();
        b->Post();
    }
}

std::vector<PanelCommand> KeyboardControls::TakePanelCommands() {
    std::vector<PanelCommand> out;
    out.swap(panelCommands_);
    panelKeys_.clear();
    return out;
}

// The answer holds until the next Post or PostHeld replaces the list.
bool KeyboardControls::WasPressedThisFrame(std::string_view key) const {
    for (const std::string& k : pressedThisFrame_)
        if (k.size() == key.size() && strncasecmp(k.data(), key.data(), k.size()) == 0) return true;
    return false;
}

bool KeyboardControls::TakeUsed() {
    bool u = used_;
    used_ = false;
    return u;
}

}  // namespace game
