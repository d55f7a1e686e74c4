#include "screens/GameOverCanvas.h"

#include "engine/core/GameObject.h"

namespace game {

void GameOverCanvas::ActiveGameOverScreen() {
    gameObject()->SetActive(true);
}

}  // namespace game
