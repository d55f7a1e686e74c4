#pragma once
// Draws the held piece with the canvases, over the play field's overlay (hearts, pause
// button, previews), so no part of the HUD hides the piece the player is aiming; a
// dropped piece goes back into the world under it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class HeldPieceOnTop : public engine::BehaviourT<HeldPieceOnTop> {
public:
    // The canvas sorting order the held piece is drawn at: above the HUD's, below the
    // screens that cover play (pause, game over).
    int sortingOrder = 0;

    // After every change of the frame, before drawing.
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Release();
    engine::Ref<engine::SpriteRenderer> lifted_;
};

}  // namespace game
