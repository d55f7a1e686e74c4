/*
 * Leads collisions and triggers into one check that passes the other object to the GameStartButton
 * on this same object.
 */
#include "screens/IntroHitRelay.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "screens/GameStartButton.h"

namespace game {

void IntroHitRelay::OnCollisionEnter2D(const engine::Collision2D& collision) {
    Relay(collision.gameObject());
}

void IntroHitRelay::OnTriggerEnter2D(engine::Collider2D* other) {
    // A missing collider becomes a null object, which Relay passes on unchanged.
    Relay(other ? other->gameObject() : nullptr);
}

void IntroHitRelay::Relay(const engine::GameObject* other) {
    auto* button = gameObject()->GetComponent<GameStartButton>();
    // An enabled button hears the contact itself.
    if (button && !button->enabled()) button->OnIntroHit(other);
}

}  // namespace game
