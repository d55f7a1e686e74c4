/*
 * Starts a game, stops its timed piece making and packs the bowl with pieces whose levels all
 * differ, then reads the resulting Box2D world. The constructor has to start the app and run a
 * frame before the manager is used. Fill then alternates between adding pieces and stepping the
 * runtime, and its counter runs on across rounds and calls, so levels stay unique. AwakeBodies and
 * WorldJson only read the world, so they show whatever state the last frames left.
 */
#include "bench/support/BowlScenario.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "gameplay/Animal.h"

namespace bench {
namespace {

using engine::GameObject;

// The smallest piece made this small lets 150 fit in the bowl.
constexpr float kSmallestScale = 0.16f;

// The largest distance of a collider point from the piece's origin, unscaled.
float OutlineRadius(const GameObject& piece) {
    float r = 0;
    for (auto* c : piece.GetComponentsInChildren<engine::PolygonCollider2D>(true))
        for (int i = 0; i < c->pathCount(); ++i)
            for (const engine::Vector2& p : c->GetPath(i)) r = std::max(r, p.magnitude());
    // A piece without collider points, or with all of them at the origin, counts as radius 1,
    // because Fill divides by this value.
    return r > 0 ? r : 1;
}

}  // namespace

BowlScenario::BowlScenario(float frameDelta) : frameDelta_(frameDelta) {
    game::GameAppOptions options;
    options.frameDelta = frameDelta;
    app_ = std::make_unique<game::GameApp>(options);
    app_->Start();
    runtime().RunFrames(1);
    game::GameManager& gm = manager();
    gm.mainScreenCanvas->SetActive(false);
    gm.GameSet_firstStart_ByMode();
    gm.Init();
    // Cancelled after the mode setup and Init, so that a call either of them scheduled is dropped
    // too.
    gm.CancelInvoke("GenerateBlock");
    gm.life = 1000000;
}

int PiecesInPlay(const game::GameManager& gm) {
    int n = 0;
    for (auto& child : gm.blocks->children())
        if (child->IsAlive() && child->activeSelf() && child->GetComponent<game::Animal>()) ++n;
    return n;
}

// Pieces can leave play while they settle, so each round recounts and adds only what is missing.
// The round limit ends the loop when the bowl cannot hold `count`, and the result may then be
// lower.
int BowlScenario::Fill(int count, bool mixed) {
    game::GameManager& gm = manager();
    const int kinds = mixed ? int(gm.animalTemplates.size()) : 1;
    const float smallest = OutlineRadius(*gm.animalTemplates[0]) * kSmallestScale;
    for (int round = 0; round < 12 && PiecesInPlay() < count; ++round) {
        const int missing = count - PiecesInPlay();
        for (int i = 0; i < missing; ++i, ++made_) {
            // The running counter picks the template, so a later round carries on the cycle of
            // shapes where the last one stopped.
            const int kind = made_ % kinds;
            GameObject& tmpl = *gm.animalTemplates[std::size_t(kind)];
            // Mixed sizes grow by 0.05 per template: index 0 gets 0.8 times the smallest radius,
            // index 9 gets 0.8 + 0.45 = 1.25 times.
            const float size = smallest * (mixed ? 0.8f + 0.05f * float(kind) : 1.0f);
            // Dividing by the template's own radius makes the wanted size independent of how large
            // its outline was drawn.
            const float scale = size / OutlineRadius(tmpl);
            GameObject* p = engine::Instantiate(tmpl, gm.blocks.get());
            p->transform().SetLocalScale({scale, scale, 1});
            // Twelve pieces per row, rows stacked upwards: i = 13 is column 1 of row 1, at x =
            // -1.72 and y = -0.58.
            p->transform().SetPosition({-2.1f + 0.38f * float(i % 12), -1.0f + 0.42f * float(i / 12), 0});
            // Levels that all differ never merge.
            p->GetComponent<game::Animal>()->level = 100 + made_;
        }
        // Two seconds of game time to settle before the next count; a delta of 0.02 gives 100
        // frames.
        runtime().RunFrames(int(2.0f / frameDelta_));
    }
    return PiecesInPlay();
}

void BowlScenario::AllowSleeping(bool allow) {
    app_->runtime().System<engine::PhysicsWorld>().native().SetAllowSleeping(allow);
}

int BowlScenario::AwakeBodies() const {
    int n = 0;
    for (b2Body* b = app_->runtime().System<engine::PhysicsWorld>().native().GetBodyList(); b; b = b->GetNext())
        n += b->IsEnabled() && b->GetType() == b2_dynamicBody && b->IsAwake();
    return n;
}

std::string BowlScenario::WorldJson() const {
    b2World& world = app_->runtime().System<engine::PhysicsWorld>().native();
    nlohmann::json bodies = nlohmann::json::array();
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (!b->IsEnabled()) continue;  // hidden objects: the other mode, the title screens
        nlohmann::json polygons = nlohmann::json::array();
        // Material is written once per body: the last solid polygon visited overwrites these
        // values, so differing fixtures are not told apart.
        float density = 1, friction = 0.4f, restitution = 0;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor() || f->GetType() != b2Shape::e_polygon) continue;
            auto* poly = static_cast<b2PolygonShape*>(f->GetShape());
            nlohmann::json points = nlohmann::json::array();
            for (int i = 0; i < poly->m_count; ++i) points.push_back({poly->m_vertices[i].x, poly->m_vertices[i].y});
            polygons.push_back(std::move(points));
            density = f->GetDensity();
            friction = f->GetFriction();
            restitution = f->GetRestitution();
        }
        // A body with only sensors or non-polygon shapes has nothing to export and is left out.
        if (polygons.empty()) continue;
        const char* type = b->GetType() == b2_dynamicBody ? "dynamic" : b->GetType() == b2_staticBody ? "static" : "kinematic";
        bodies.push_back({{"type", type},
                          {"x", b->GetPosition().x},
                          {"y", b->GetPosition().y},
                          {"angle", b->GetAngle()},
                          {"vx", b->GetLinearVelocity().x},
                          {"vy", b->GetLinearVelocity().y},
                          {"w", b->GetAngularVelocity()},
                          {"awake", b->IsAwake()},
                          {"gravityScale", b->GetGravityScale()},
                          {"angularDamping", b->GetAngularDamping()},
                          {"linearDamping", b->GetLinearDamping()},
                          {"density", density},
                          {"friction", friction},
                          {"restitution", restitution},
                          {"polygons", std::move(polygons)}});
    }
    nlohmann::json out{{"gravity", {world.GetGravity().x, world.GetGravity().y}}, {"bodies", std::move(bodies)}};
    return out.dump();
}

}  // namespace bench
