#include "game/scene/SceneBuilders.h"

namespace game {

// The on-screen controls that post under the action names, and the pad controller that
// turns the actions into GameManager operations, are added here by the input layer.
void BuildControls(SceneContext& ctx) {}

}  // namespace game
