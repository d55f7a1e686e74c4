#include "screens/MainScreen.h"

#include "engine/core/GameObject.h"
#include "screens/FirstStartSetup.h"

namespace game {

void MainScreen::GameSet_firstStart() {
    SetUpPlayFieldForFirstStart(gameObject());
}

const engine::MethodTable* MainScreen::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable().Add("GameSet_firstStart", &MainScreen::GameSet_firstStart);
    return &table;
}

}  // namespace game
