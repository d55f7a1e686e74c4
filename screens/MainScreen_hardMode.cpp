#include "screens/MainScreen_hardMode.h"

#include "engine/core/GameObject.h"
#include "screens/FirstStartSetup.h"

namespace game {

void MainScreen_hardMode::GameSet_firstStart() {
    SetUpPlayFieldForFirstStart(gameObject());
}

const engine::MethodTable* MainScreen_hardMode::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable().Add("GameSet_firstStart", &MainScreen_hardMode::GameSet_firstStart);
    return &table;
}

}  // namespace game
