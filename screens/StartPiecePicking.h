#pragma once
// How a title screen's start piece is hit: a press of the primary pointer (the left mouse
// button or a touch) whose world point lies on a collider of an object named like the start
// piece (and on no control of an overlay), or on the desktop Space, Enter or the gamepad's A.
namespace engine {
class GameObject;
}

namespace game {

// Whether a press in this frame started a game from `startPiece`.
bool StartPieceHitThisFrame(const engine::GameObject* startPiece);
// Whether a pointer press at this screen point lands on a collider of an object with the
// start piece's name (a zero-length ray through the main camera).
bool PointerHitsStartPiece(const engine::GameObject* startPiece, float screenX, float screenY);

}  // namespace game
