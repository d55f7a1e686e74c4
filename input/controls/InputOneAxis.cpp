/*
 * Handlers hooked up in OnAwake add each held button's direction to value; Update posts the total
 * and clears it, so each post holds what was added since the last one.
 */
#include "input/controls/InputOneAxis.h"

namespace game {

void InputOneAxis::OnAwake() {
    for (auto& entry : buttons) {
        ButtonInput* button = entry.button.get();
        if (!button) continue;
        // The handler tests its reference before adding, and keeps its own copy of direct, so a
        // later edit of the entry does not reach it.
        button->onHeld += [self = engine::Ref<InputOneAxis>(this), direct = entry.direct] {
            if (self) self->value += direct;
        };
    }
}

void InputOneAxis::Update() {
    PostValue(InputState::Input, value);
    value = 0;
}

void InputOneAxis::Release() {
    value = 0;
    PostValue(InputState::Release, value);
}

bool InputOneAxis::Display() const {
    return gameObject()->activeInHierarchy();
}
void InputOneAxis::SetDisplay(bool show) {
    gameObject()->SetActive(show);
}

void InputOneAxis::RemapReferences(const engine::CloneMap& map) {
    InputBase::RemapReferences(map);
    for (auto& e : buttons) map.Remap(e.button);
}

}  // namespace game
