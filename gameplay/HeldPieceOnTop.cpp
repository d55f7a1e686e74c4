/*
 * Gives the held piece's renderer an overlay sorting order each LateUpdate, and takes it back once
 * another renderer or none is held, or this component is disabled.
 */
#include "gameplay/HeldPieceOnTop.h"

#include "engine/core/GameObject.h"
#include "gameplay/GameManager.h"

namespace game {

void HeldPieceOnTop::LateUpdate() {
    const GameManager* gm = GameManager::instance.get();
    engine::GameObject* held = gm ? gm->grabBlock.get() : nullptr;
    engine::SpriteRenderer* renderer = held ? held->GetComponent<engine::SpriteRenderer>() : nullptr;
    // Released before the next lift because lifted_ remembers a single renderer.
    if (renderer != lifted_.get()) Release();
    if (!renderer) return;
    renderer->overlaySortingOrder = sortingOrder;
    lifted_ = renderer;
}

void HeldPieceOnTop::OnDisable() {
    Release();
}

void HeldPieceOnTop::Release() {
    if (engine::SpriteRenderer* r = lifted_.get()) r->overlaySortingOrder.reset();
    lifted_ = nullptr;
}

}  // namespace game
