/*
 * Activates one list of objects, then deactivates the other, skipping empty references.
 */
#include "screens/ToggleObjectOnBegin.h"

namespace game {

void ToggleObjectOnBegin::ToggleOnBegin() {
    for (auto& go : ActiveOnStart)
        if (go) go->SetActive(true);
    for (auto& go : InactiveOnStart)
        if (go) go->SetActive(false);
}

}  // namespace game
