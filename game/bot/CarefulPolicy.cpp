#include "game/bot/CarefulPolicy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "game/bot/PieceInPlay.h"
#include "gameplay/Animal.h"
#include "gameplay/GameManager.h"

namespace game::bot {

namespace {

// The part of the bowl worth aiming at, either side of its centre.
constexpr float kBowlReach = 3.5f;
// Height a spot must gain to be worth a unit further from the middle.
constexpr float kSideCost = 0.35f;
// A same-level piece counts as open when nothing lies on it within this share of its size.
constexpr float kCoverShare = 0.8f;

}  // namespace

float CarefulPolicy::ChooseAim(const GameManager& gm, const Animal& held) {
    const std::vector<PieceInPlay> pieces = PiecesInPlay(gm);
    const float heldR = std::abs(held.transform()->localScale().x) * kPieceRadiusPerScale;
    const float reach = std::max(0.0f, kBowlReach - heldR * 0.5f);

    // A same-level piece with nothing on top of it: the highest such one is the easiest hit.
    const PieceInPlay* best = nullptr;
    for (const PieceInPlay& p : pieces) {
        if (p.level != held.level || std::abs(p.x) > reach) continue;
        bool covered = std::any_of(pieces.begin(), pieces.end(), [&](const PieceInPlay& q) {
            return q.id != p.id && q.y > p.y && std::abs(q.x - p.x) < (p.r + q.r) * kCoverShare;
        });
        if (!covered && (!best || p.y > best->y)) best = &p;
    }
    if (best) return best->x;

    // Otherwise the lowest spot of the pile, leaning to the middle, where the bowl is deepest.
    const float floorY = BowlPivotY(gm);
    float aim = 0, bestScore = std::numeric_limits<float>::infinity();
    // A grid through the middle, so an empty bowl is aimed at its centre.
    constexpr float kStep = 0.25f;
    const int steps = int(reach / kStep);
    for (int k = -steps; k <= steps; ++k) {
        const float x = float(k) * kStep;
        float top = floorY;
        for (const PieceInPlay& p : pieces)
            if (std::abs(p.x - x) < p.r + heldR * 0.5f) top = std::max(top, p.y + p.r);
        const float score = top + kSideCost * std::abs(x);
        if (score < bestScore - 1e-4f) {
            bestScore = score;
            aim = x;
        }
    }
    return aim;
}

float CarefulPolicy::ChooseTilt(const GameManager& gm) {
    const std::vector<PieceInPlay> pieces = PiecesInPlay(gm);
    float mass = 0, moment = 0;
    const float centre = gm.watermelonBowl ? gm.watermelonBowl->transform().position().x : 0.0f;
    for (const PieceInPlay& p : pieces) {
        mass += p.mass;
        moment += p.mass * (p.x - centre);
    }
    if (mass <= 0) return 0;
    // A pile leaning right is turned anticlockwise: its right side rises and the pieces
    // settle back towards the middle.
    return std::clamp(moment / mass * 2.0f, -kMaxTilt, kMaxTilt);
}

bool CarefulPolicy::Release(const GameManager& gm, double waited) {
    if (waited >= kMaxWait) return true;
    const std::vector<PieceInPlay> pieces = PiecesInPlay(gm);
    return std::all_of(pieces.begin(), pieces.end(),
                       [](const PieceInPlay& p) { return p.speed <= kSettledSpeed; });
}

}  // namespace game::bot
