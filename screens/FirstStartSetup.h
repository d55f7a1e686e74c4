#pragma once
// What both title screens share: their first frame, the gold-look check when shown, the
// setup of the play field for the first game of a visit, and the skip button's rule.
namespace engine {
class GameObject;
}

namespace game {

// The title screen's first frame: the active play field and game-over screen are hidden.
void HideFieldBehindTitle();
// Runs the gold-look check on the changer of child 0 of the screen's child 1 (the title
// watermelon's sprite; the hard-mode variant checks for the jack-o'-lantern).
void CheckTitleGoldLook(engine::GameObject* titleScreen);
// The first start of a game. `normalMode` adds the steps only the normal mode has: the
// bowl's sixth child is shown and the play-field watermelon gets its gold-look check.
void SetUpPlayFieldForFirstStart(engine::GameObject* titleScreen, bool normalMode);
// The skip button shows during the intro once a first start has been completed before
// (preference "skip" = 1).
void ShowSkipButtonByPreference();

}  // namespace game
