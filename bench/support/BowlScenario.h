#pragma once
// A normal-mode game with no new pieces coming, its bowl filled with pieces that rest
// instead of merging: the scene the frame-cost benchmarks measure, natively and in the page.
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "game/GameApp.h"
#include "gameplay/GameManager.h"

namespace bench {

// The pieces in the manager's field that are alive and shown.
int PiecesInPlay(const game::GameManager& gm);

class BowlScenario {
public:
    // Seconds of game time per frame (one physics step each).
    explicit BowlScenario(float frameDelta);

    // Adds pieces in batches until `count` stay in the bowl (or a dozen rounds have
    // passed); `mixed` takes every level's shape in turn at sizes from 0.8 to 1.25 times
    // the smallest one's, else only the smallest. Returns the pieces in play.
    int Fill(int count, bool mixed);
    int PiecesInPlay() const { return bench::PiecesInPlay(*game::GameManager::instance); }

    // Lets resting bodies sleep (the game's setting) or keeps every body awake.
    void AllowSleeping(bool allow);
    // Dynamic bodies of the physics world that are awake.
    int AwakeBodies() const;

    // Every enabled body of the physics world, as JSON: type ("static", "dynamic",
    // "kinematic"), position, angle, velocities, sleep state, gravity scale, damping and its
    // convex polygons in body space with their material, for rebuilding the same world
    // in another physics engine.
    std::string WorldJson() const;

    engine::Runtime& runtime() { return app_->runtime(); }
    game::GameManager& manager() { return *game::GameManager::instance; }

private:
    float frameDelta_;
    std::unique_ptr<game::GameApp> app_;
    int made_ = 0;
};

}  // namespace bench
