/*
 * Makes deactivating the behaviour's own object callable by the name "Inactive".
 */
#include "screens/Guz.h"

#include "engine/core/GameObject.h"

namespace game {

void Guz::Inactive() {
    gameObject()->SetActive(false);
}

const engine::MethodTable* Guz::Methods() const {
    static const engine::MethodTable table = engine::MethodTable().Add("Inactive", &Guz::Inactive);
    return &table;
}

}  // namespace game
