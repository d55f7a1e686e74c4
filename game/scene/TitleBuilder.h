#pragma once
// The front door of the game: the title screens of both modes with their intro, the skip
// button, the developer panel and the achievement toast.
#include "game/scene/SceneContext.h"

namespace game {

// A title screen in the world above the play field. Children, in order: 0 background,
// 1 the watermelon (pumpkin), 2 the start piece, then the intro's props.
engine::GameObject* BuildTitleScreen(bool hard);
// On the title's canvas, for each mode: the game's name on the ribbon of the title art and
// the start hint beside the start piece, both held to the art at every screen shape, in
// the selected language; they go with the canvas when the intro begins.
void BuildTitleLogos(SceneContext& ctx);
// The skip button shown during the intro (on its own canvas); sets ctx.skipBtn.
void BuildSkipButton(SceneContext& ctx);
// The developer panel (F12) and the achievement toast.
void BuildFrontDoorOverlays(SceneContext& ctx);

}  // namespace game
