/*
 * Gathers the directions of held buttons in value through handlers hooked up in OnAwake, then
 * posts the direction of the sum and starts again from zero in each Update.
 */
#include "input/controls/InputTwoAxis.h"

namespace game {

void InputTwoAxis::OnAwake() {
    for (auto& entry : buttons) {
        ButtonInput* button = entry.button.get();
        if (!button) continue;
        // Direct is copied into the handler, which checks that its owner is still there before
        // adding.
        button->onHeld += [self = engine::Ref<InputTwoAxis>(this), direct = entry.direct] {
            if (self) self->value += direct;
        };
    }
}

void InputTwoAxis::Update() {
    // Normalising keeps diagonals from being longer than straight moves: (1, 0) plus (0, 1) posts
    // about (0.71, 0.71).
    PostValue(InputState::Input, value.normalized());
    value = engine::Vector2::zero();
}

void InputTwoAxis::Release() {
    value = engine::Vector2::zero();
    PostValue(InputState::Release, value);
}

bool InputTwoAxis::Display() const {
    return gameObject()->activeInHierarchy();
}
void InputTwoAxis::SetDisplay(bool show) {
    gameObject()->SetActive(show);
}

void InputTwoAxis::RemapReferences(const engine::CloneMap& map) {
    InputBase::RemapReferences(map);
    for (auto& e : buttons) map.Remap(e.button);
}

}  // namespace game
