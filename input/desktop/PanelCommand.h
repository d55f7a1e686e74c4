#pragma once
// What a key or a gamepad button does to the topmost modal panel, which holds the keyboard
// and the gamepad while it is shown.
namespace game {

enum class PanelCommand { Up, Down, Left, Right, Submit, Back };

}  // namespace game
