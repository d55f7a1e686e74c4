/*
 * Key events arrive whenever the window sends them and are folded into per-binding down flags, tap
 * flags and a list of key names. Post then turns that state, once a frame, into one axis value and
 * a post of each button. OnKeyEvent must therefore run before the Post that should see it, and
 * WasPressedThisFrame answers for the events gathered up to the latest Post.
 */
#include "input/desktop/KeyboardControls.h"

#include <strings.h>

namespace game {

// A binding's position here is also its index in down_, so both arrays must keep the same length.
const std::array<KeyboardControls::Binding, 13>& KeyboardControls::Bindings() {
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
        // The two move targets have no button; null tells OnKeyEvent to treat the key as part of
        // the axis.
        default:
            return nullptr;
    }
}

void KeyboardControls::OnKeyEvent(const engine::KeyEvent& e) {
    if (e.repeat) return;
    if (e.down) {
        used_ = true;
        pressed_.push_back(e.key);
    }
    const auto& bindings = Bindings();
    for (size_t i = 0; i < bindings.size(); ++i) {
        const Binding& b = bindings[i];
        // Lengths are compared first, so "P" cannot match a longer name that starts with it.
        if (b.key.size() != e.key.size() || strncasecmp(b.key.data(), e.key.data(), b.key.size()) != 0)
            continue;
        // Flags are per key, not per target: with Left and A both held, letting go of A leaves
        // Left's flag set and the axis stays at -1.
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
    // Opposite directions cancel: right alone gives 1, left alone -1, both 1 - 1 = 0.
    move_.Post((right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f));
    for (DeviceButton* b : {&blockL_, &blockR_, &bowlL_, &bowlR_, &flip_, &drop_, &toggleEsc_}) b->Post();
}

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
