#pragma once
// A component of the root object that raises Ticked once per frame.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace assets {

class Timer : public engine::BehaviourT<Timer> {
public:
    static engine::Event<>& Ticked();

    void Update() override { Ticked().Invoke(); }
};

}  // namespace assets
