#pragma once
// Gives the localized text on its object the entry of the mode being played (the hard
// mode's pieces and words differ), whenever it is shown and when the mode changes.
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class ModeEntry : public engine::BehaviourT<ModeEntry> {
public:
    std::string normalEntry;
    std::string hardEntry;

    void OnEnable() override;
    void Update() override;

private:
    void Apply();
    int shownMode_ = -1;  // -1: not applied yet
};

}  // namespace game
