#pragma once
// The heart-quest popup: pops in when a level first pays hearts, names the quest of that
// level and the hearts gained, stays open for `delayTime` seconds and pops out by itself.
// A new quest while it is on screen takes it over and starts again from the opening.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "gameplay/PlayScreens.h"

namespace game {

class QuestClearPopup : public engine::ComponentT<QuestClearPopup, QuestPopup> {
public:
    std::vector<engine::Ref<engine::GameObject>> contentText;  // by level; entries may be empty
    std::vector<engine::Ref<engine::GameObject>> heartAmount;  // entry n - 1: n hearts gained
    float delayTime = 1.5f;

    // Needs the controller's heart amount of `maxLevel` still unpaid (at least 1).
    void Play(int maxLevel) override;
    void Popdown();
};

}  // namespace game
