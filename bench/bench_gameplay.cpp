// Gameplay benchmarks on the real main scene.
// 1. A bot plays normal mode for 10 minutes of game time (drops at random places, turns the
//    bowl now and then, retries after a game over): simulated time over wall time (goal: at
//    least 300) and the peak number of pieces in play.
// 2. The cost of one frame with 150 pieces resting in the bowl, against bare Box2D stepping
//    the same bodies (poses, velocities, sleep states) in a freshly built world (goal: at
//    most 1.5 times). The empty field gives the scene's frame cost without pieces.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench/support/BowlScenario.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/Preferences.h"
#include "game/GameApp.h"
#include "gameplay/Animal.h"
#include "gameplay/GameManager.h"

using Clock = std::chrono::steady_clock;
using engine::GameObject;

namespace {

using bench::PiecesInPlay;

// Plays like an impatient player: drops as soon as it may, somewhere over the bowl, and
// sometimes leans the bowl back towards level.
class Bot : public engine::BehaviourT<Bot> {
public:
    int peakPieces = 0;
    int games = 1;
    int merges = 0;
    int topLevel = 0;

    void Update() override {
        game::GameManager* gm = game::GameManager::instance.get();
        if (!gm) return;
        peakPieces = std::max(peakPieces, PiecesInPlay(*gm));
        topLevel = std::max(topLevel, gm->currentMaxLevel);
        if (gm->state == game::GameManager::State::Stop) {
            if (gm->gameoverCanvas && gm->gameoverCanvas->activeSelf() && ++waitFrames_ > 60) {
                waitFrames_ = 0;
                ++games;
                gm->Retry();
            }
            return;
        }
        if (gm->rewardCanvas && gm->rewardCanvas->activeSelf()) gm->SetupRewardCanvas(false);
        if (gm->grabBlock && gm->canControlGrabBlock) {
            GameObject* held = gm->grabBlock.get();
            held->transform().SetPosition({engine::Random::Range(-3.5f, 3.5f), 10, 0});
            if (engine::Random::Value() < 0.2f) gm->BlockFlip();
            gm->BlockDrop();
        }
        if (turnSteps_ == 0 && engine::Random::Value() < 0.01f) {
            float tilt = game::Animal::NormalizeAngle(gm->watermelonBowl->transform().localEulerZ());
            turnLeft_ = std::fabs(tilt) > 2 ? tilt < 0 : engine::Random::Value() < 0.5f;
            turnSteps_ = engine::Random::Range(10, 40);
        }
    }
    void FixedUpdate() override {
        game::GameManager* gm = game::GameManager::instance.get();
        if (!gm || turnSteps_ == 0 || gm->state != game::GameManager::State::Playing) return;
        --turnSteps_;
        gm->BowlRot(turnLeft_);
    }

private:
    int waitFrames_ = 0;
    int turnSteps_ = 0;
    bool turnLeft_ = false;
};

void BM_BotPlaysTenMinutes(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    // The first start stores "skip", a fixed head "Gold": not in the user's own data.
    engine::Preferences::SetDataDirectory(std::filesystem::temp_directory_path() / "mb_bench_gameplay");
    constexpr float kGameSeconds = 600;
    double wall = 0, simulated = 0;
    int peak = 0, games = 0, top = 0;
    for (auto _ : state) {
        engine::Random::InitState(2024);
        game::GameAppOptions options;
        options.startFirstGame = true;
        game::GameApp app(options);
        app.Start();
        Bot* bot = GameObject::Create("Bot")->AddComponent<Bot>();
        engine::Runtime& rt = app.runtime();
        const int frames = int(kGameSeconds / rt.options().headlessFrameDelta);
        auto t0 = Clock::now();
        rt.RunFrames(frames);
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        simulated += rt.unscaledTime();
        peak = std::max(peak, bot->peakPieces);
        games = bot->games;
        top = bot->topLevel;
    }
    state.counters["sim_over_wall"] = simulated / wall;
    state.counters["peak_pieces"] = peak;
    state.counters["games"] = games;
    state.counters["top_level"] = top;
    std::printf(
        "bot, %.0f s of play: %.2f s wall, simulated/wall %.0f (goal >= 300), peak pieces %d, games %d, "
        "top level %d\n",
        simulated / double(state.iterations()), wall / double(state.iterations()), simulated / wall, peak,
        games, top);
}
BENCHMARK(BM_BotPlaysTenMinutes)->Unit(benchmark::kSecond)->Iterations(1);

// --- 150 resting pieces -----------------------------------------------------------------

constexpr float kStep = 0.02f;

struct BodyCopy {
    b2BodyType type;
    b2Vec2 position;
    float angle;
    b2Vec2 velocity;
    float angularVelocity;
    bool awake;
    float gravityScale, angularDamping;
    std::vector<std::vector<b2Vec2>> polygons;  // in body space
    float density, friction, restitution;
};

// Snapshot of every body of the engine's world, to build the bare world from.
std::vector<BodyCopy> CopyBodies(b2World& world) {
    std::vector<BodyCopy> out;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (!b->IsEnabled()) continue;  // hidden objects: the other mode, the title screens
        BodyCopy c{b->GetType(),
                   b->GetPosition(),
                   b->GetAngle(),
                   b->GetLinearVelocity(),
                   b->GetAngularVelocity(),
                   b->IsAwake(),
                   b->GetGravityScale(),
                   b->GetAngularDamping(),
                   {},
                   1,
                   0.4f,
                   0};
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor() || f->GetType() != b2Shape::e_polygon) continue;
            auto* poly = static_cast<b2PolygonShape*>(f->GetShape());
            c.polygons.emplace_back(poly->m_vertices, poly->m_vertices + poly->m_count);
            c.density = f->GetDensity();
            c.friction = f->GetFriction();
            c.restitution = f->GetRestitution();
        }
        out.push_back(std::move(c));
    }
    return out;
}

double StepBare(const std::vector<BodyCopy>& bodies, b2Vec2 gravity, int warmSteps, int steps) {
    b2World world(gravity);
    for (const BodyCopy& c : bodies) {
        b2BodyDef def;
        def.type = c.type;
        def.position = c.position;
        def.angle = c.angle;
        def.awake = c.awake;
        if (def.type == b2_dynamicBody) {
            def.linearVelocity = c.velocity;
            def.angularVelocity = c.angularVelocity;
        }
        def.gravityScale = c.gravityScale;
        def.angularDamping = c.angularDamping;
        b2Body* body = world.CreateBody(&def);
        for (const auto& poly : c.polygons) {
            b2PolygonShape shape;
            shape.Set(poly.data(), int(poly.size()));
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = c.density;
            fd.friction = c.friction;
            fd.restitution = c.restitution;
            body->CreateFixture(&fd);
        }
    }
    for (int s = 0; s < warmSteps; ++s) world.Step(kStep, 8, 3);
    auto t0 = Clock::now();
    for (int s = 0; s < steps; ++s) world.Step(kStep, 8, 3);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_RestingPiecesFrame(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    engine::Preferences::SetDataDirectory(std::filesystem::temp_directory_path() / "mb_bench_gameplay");
    const int pieces = int(state.range(0));
    const int steps = int(state.range(1));
    double engineSeconds = 0, bareSeconds = 0;
    int resting = 0;
    for (auto _ : state) {
        bench::BowlScenario scenario(kStep);
        scenario.Fill(pieces, false);
        engine::Runtime& rt = scenario.runtime();
        // One physics step per frame, as in the bare world.
        rt.RunFrames(int(4.0f / kStep));
        resting = scenario.PiecesInPlay();
        auto& world = rt.System<engine::PhysicsWorld>();
        const std::vector<BodyCopy> bodies = CopyBodies(world.native());
        auto t0 = Clock::now();
        rt.RunFrames(steps);
        engineSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        bareSeconds += StepBare(bodies, world.native().GetGravity(), 0, steps);
    }
    const double ratio = engineSeconds / bareSeconds;
    state.counters["resting_pieces"] = resting;
    state.counters["engine_us_per_step"] = engineSeconds / double(state.iterations()) / steps * 1e6;
    state.counters["bare_us_per_step"] = bareSeconds / double(state.iterations()) / steps * 1e6;
    state.counters["ratio"] = ratio;
    std::printf(
        "%d resting pieces, %d steps: engine frame %.1f us, bare Box2D step %.1f us, ratio %.2f (goal <= "
        "1.5)\n",
        resting, steps, engineSeconds / double(state.iterations()) / steps * 1e6,
        bareSeconds / double(state.iterations()) / steps * 1e6, ratio);
}
// 150 pieces for 500 and 20000 steps; the empty field shows the frame cost without pieces.
BENCHMARK(BM_RestingPiecesFrame)
    ->Args({150, 500})
    ->Args({150, 20000})
    ->Args({0, 2000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

