#include "screens/QuestClearPopup.h"

#include "engine/core/GameObject.h"

namespace game {

void QuestClearPopup::Play(int maxLevel) {
    gameObject()->SetActive(true);
    CancelInvoke("Popdown");
    Invoke("Popdown", delayTime);
}

void QuestClearPopup::Popdown() {
    gameObject()->SetActive(false);
}

const engine::MethodTable* QuestClearPopup::Methods() const {
    static const engine::MethodTable table = engine::MethodTable().Add("Popdown", &QuestClearPopup::Popdown);
    return &table;
}

}  // namespace game
