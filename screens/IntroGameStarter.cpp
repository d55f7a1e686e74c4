/*
 * Puts GameManager::Init on the runtime's queue, so the event that asked for it returns first.
 */
#include "screens/IntroGameStarter.h"

#include "engine/core/Runtime.h"
#include "gameplay/GameManager.h"

namespace game {

void IntroGameStarter::StartFirstGame() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt) return;
    // Captures nothing: the manager is looked up when the closure runs.
    rt->Post([] {
        if (GameManager* gm = GameManager::instance.get()) gm->Init();
    });
}

const engine::MethodTable* IntroGameStarter::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable().Add("StartFirstGame", &IntroGameStarter::StartFirstGame);
    return &table;
}

}  // namespace game
