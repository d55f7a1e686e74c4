/*
 * Two notifications flip one mode flag and swap two pictures, doing nothing when the mode is
 * already right.
 */
#include "input/game/HowToPlaySwitcher.h"

namespace game {

void HowToPlaySwitcher::OnPadUsed() {
    // With the flag initially false, the first pad use makes the swap; the scene itself must start
    // with KeyTuto shown and PadTuto hidden.
    if (_isGamepadMode) return;
    _isGamepadMode = true;
    if (KeyTuto) KeyTuto->SetActive(false);
    if (PadTuto) PadTuto->SetActive(true);
}

void HowToPlaySwitcher::OnKeyMouseUsed() {
    if (!_isGamepadMode) return;
    _isGamepadMode = false;
    if (KeyTuto) KeyTuto->SetActive(true);
    if (PadTuto) PadTuto->SetActive(false);
}

const engine::MethodTable* HowToPlaySwitcher::Methods() const {
    static const engine::MethodTable table = engine::MethodTable()
                                                 .Add("OnPadUsed", &HowToPlaySwitcher::OnPadUsed)
                                                 .Add("OnKeyMouseUsed", &HowToPlaySwitcher::OnKeyMouseUsed);
    return &table;
}

}  // namespace game
