#pragma once
// Contacts reach enabled behaviours only, and the start button has disabled itself for the
// whole intro by the time the falling watermelon touches the start piece: this sibling
// hands the start button its hits while it is disabled.
#include "engine/core/Behaviour.h"

namespace game {

class IntroHitRelay : public engine::BehaviourT<IntroHitRelay> {
public:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    void Relay(const engine::GameObject* other);
};

}  // namespace game
