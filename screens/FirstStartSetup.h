#pragma once
// What both title screens do to set up the play field for the first game of a visit.
namespace engine {
class GameObject;
}

namespace game {

void SetUpPlayFieldForFirstStart(engine::GameObject* titleScreen);

}  // namespace game
