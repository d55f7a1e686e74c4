#include "game/scene/SceneBuilders.h"

namespace game {

// The advertisement components and the host command receiver are added here by the
// platform layer.
void BuildAdComponents(SceneContext& ctx) {}

}  // namespace game
