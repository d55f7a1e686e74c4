#pragma once
// The title watermelon. Knocked off its place by the intro, it falls out of the title
// screen: touching the "Main_FallTrigger" area hides it and gives the title screen "fall".
#include "engine/core/Behaviour.h"

namespace game {

class Main_Watermelon : public engine::BehaviourT<Main_Watermelon> {
public:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    // What the fall trigger does (the skip button does it too).
    void Fall();

private:
    void Touched(const engine::GameObject* other);
};

}  // namespace game
