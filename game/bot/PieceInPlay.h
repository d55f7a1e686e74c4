#pragma once
// What a player sees of the pile: the dropped pieces resting in or on the bowl.
#include <cstdint>
#include <vector>

namespace game {
class GameManager;
}  // namespace game

namespace game::bot {

// Half the 256-pixel piece canvas in units per unit of scale; the art fills most of it.
inline constexpr float kPieceRadiusPerScale = 1.1f;

struct PieceInPlay {
    float x, y;  // world centre
    float r;     // rough radius, world units
    float mass;  // grows with the area, as the pieces' masses do
    int level;
    uint64_t id;
    float speed;  // world units per second
};

// Shown pieces with their collider on, above the bowl's pivot: not the held one, not those
// falling out below the head.
std::vector<PieceInPlay> PiecesInPlay(const GameManager& gm);

// World height of the bowl's pivot (the head's centre); pieces below it are lost.
float BowlPivotY(const GameManager& gm);

// Half the width of the active bowl's body at level, world units (its collider's extent).
float BowlHalfWidth(const GameManager& gm);

}  // namespace game::bot
