#pragma once
// Developer tools: F12 shows and hides the developer panel (the first child); the panel's
// controls skip the title overlay, choose the next piece and show the name panel of a level.
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class DevTools : public engine::BehaviourT<DevTools> {
public:
    void Update() override;

    // Hides the title overlay.
    void QuickStart();
    // The next piece is of level `i` (decimal text).
    void SetNextBlockIndex(const std::string& i);
    // Shows the name panel naming level `t` (decimal text). The panel is part of the play
    // field's overlay: away from play (the title) a warning says there is nothing to see.
    void test(const std::string& t);
    // Shows or hides the panel, as F12 does.
    void TogglePanel();

    const engine::MethodTable* Methods() const override;
};

}  // namespace game
