/*
 * Sends both kinds of contact through one tag test, and on a match hides the watermelon and
 * triggers its parent's animator.
 */
#include "screens/Main_Watermelon.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Animator.h"

namespace game {

void Main_Watermelon::OnCollisionEnter2D(const engine::Collision2D& collision) {
    Touched(collision.gameObject());
}

void Main_Watermelon::OnTriggerEnter2D(engine::Collider2D* other) {
    Touched(other ? other->gameObject() : nullptr);
}

void Main_Watermelon::Touched(const engine::GameObject* other) {
    if (other && other->CompareTag("Main_FallTrigger")) Fall();
}

void Main_Watermelon::Fall() {
    // Deactivating keeps the object in the hierarchy, so its parent can still be asked for below.
    gameObject()->SetActive(false);
    if (engine::GameObject* screen = gameObject()->parent())
        if (auto* animator = screen->GetComponent<engine::Animator>()) animator->SetTrigger("fall");
}

}  // namespace game
