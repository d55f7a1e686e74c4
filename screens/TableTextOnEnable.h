#pragma once
// Sets the text on its object from an entry of the string table, in the selected locale,
// each time the object is shown (so a change of language shows on the next showing).
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class TableTextOnEnable : public engine::BehaviourT<TableTextOnEnable> {
public:
    std::string table = "MainLocaleTable";
    std::string entry;

    void OnEnable() override;
};

}  // namespace game
