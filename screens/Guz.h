#pragma once
// Hides its own object; animation events call it at the end of a clip.
#include "engine/core/Behaviour.h"

namespace game {

class Guz : public engine::BehaviourT<Guz> {
public:
    void Inactive();
    const engine::MethodTable* Methods() const override;
};

}  // namespace game
