/*
 * Draws both the drop point and the wait in Aim from one seeded generator, so Release only
 * compares, and each piece needs its Aim first.
 */
#include "game/bot/RandomPolicy.h"

#include "engine/core/GameObject.h"
#include "game/bot/PieceInPlay.h"
#include "gameplay/GameManager.h"

namespace game::bot {

float RandomPolicy::Aim(const GameManager& gm, const Animal&) {
    const float centre = gm.watermelonBowl ? gm.watermelonBowl->transform().position().x : 0.0f;
    // Drawn before the x; swapping the two draws would change the play of a given seed.
    wait_ = std::uniform_real_distribution<double>(0, kMaxWait)(rng_);
    // Anywhere over the bowl, rim to rim.
    const float reach = BowlHalfWidth(gm);
    return centre + std::uniform_real_distribution<float>(-reach, reach)(rng_);
}

bool RandomPolicy::Release(const GameManager&, double waited) {
    return waited >= wait_;
}

}  // namespace game::bot
