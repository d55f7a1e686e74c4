/*
 * Boils the live scene down to the few numbers a bot needs: the height of the bowl's pivot, the
 * bowl's half width and a flat list of loose pieces. The list is built anew on each call and holds
 * plain values, so it does not follow the scene afterwards. The pivot height is also the list's
 * lower cut-off, so both agree on which pieces count as lost.
 */
#include "game/bot/PieceInPlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/Animal.h"
#include "gameplay/GameManager.h"

namespace game::bot {

float BowlPivotY(const GameManager& gm) {
    // Without a bowl a fixed height stands in, so PiecesInPlay still has a floor to compare with.
    return gm.watermelonBowl ? gm.watermelonBowl->transform().position().y : -8.0f;
}

float BowlHalfWidth(const GameManager& gm) {
    float half = 0;
    if (!gm.watermelonBowl) return half;
    for (const auto& child : gm.watermelonBowl->children()) {
        if (!child->CompareTag("Bowl")) continue;
        const auto* collider = child->GetComponent<engine::PolygonCollider2D>();
        if (!collider) continue;
        // Collider points are unscaled local ones. A point at x -3 under a scale of 0.5 counts as
        // 1.5, and a mirrored child gives the same.
        const float scale = std::abs(child->transform().lossyScale().x);
        for (int i = 0; i < collider->pathCount(); ++i)
            for (const engine::Vector2& p : collider->GetPath(i))
                half = std::max(half, std::abs(p.x) * scale);
    }
    return half;
}

std::vector<PieceInPlay> PiecesInPlay(const GameManager& gm) {
    std::vector<PieceInPlay> out;
    if (!gm.blocks) return out;
    const float floorY = BowlPivotY(gm);
    for (const auto& child : gm.blocks->children()) {
        if (!child->IsAlive() || !child->activeSelf() || child.get() == gm.grabBlock.get()) continue;
        const Animal* animal = child->GetComponent<Animal>();
        const auto* collider = child->GetComponent<engine::PolygonCollider2D>();
        if (!animal || !collider || !collider->enabled()) continue;
        engine::Vector3 p = child->transform().position();
        if (p.y < floorY) continue;
        float r = std::abs(child->transform().localScale().x) * kPieceRadiusPerScale;
        float speed = 0;
        if (const auto* body = child->GetComponent<engine::Rigidbody2D>())
            speed = body->velocity().magnitude();
        // A scale of 0.5 gives a radius of 0.55 and a mass of 0.3025.
        out.push_back({p.x, p.y, r, r * r, animal->level, child->GetInstanceID(), speed});
    }
    return out;
}

}  // namespace game::bot
