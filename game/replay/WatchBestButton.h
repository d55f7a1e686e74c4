#pragma once
// Shows the title's "Watch best game" while the mode shown has a kept best game and the
// program can play one back; a press watches it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game::replay {

class WatchBestButton : public engine::BehaviourT<WatchBestButton> {
public:
    // The button, kept apart from this behaviour so hiding it does not stop the checks.
    engine::Ref<engine::GameObject> button;

    void Update() override;
    // Watches the best game of the mode shown.
    void Press();

private:
    // Seconds until the folder is looked at again: a best game appears only when a game ends.
    float untilCheck_ = 0;
    int shownMode_ = -1;
};

}  // namespace game::replay
