// Gameplay benchmarks on the real main scene.
// 1. A bot plays normal mode for 10 minutes of game time (drops at random places, turns the
//    bowl now and then, retries after a game over): simulated time over wall time (goal: at
//    least 300) and the peak number of pieces in play.
// 2. The cost of one frame with 150 pieces resting in the bowl, against Box2D's step alone
//    on the same world: the same scene built, filled and settled through the same number
//    of the game's frames (so the same bodies, materials, damping, sleep states and contact
//    history), then stepped by Box2D with the game's iteration counts (goal: at most 1.5
//    times). Both must still hold the same pieces at the end. The empty field gives the
//    scene's frame cost without pieces.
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
// Game time the filled bowl settles for, through the game's frames, before either side is timed.
constexpr float kSettleSeconds = 4.0f;
// The bowl's floor is near y = -6 and the dead zone at y = -20: a piece below this line has
// left the bowl (the game destroys such a piece; Box2D alone leaves it lying there).
constexpr float kBelowTheBowl = -10.0f;

// The pieces still in the bowl, each by the level it was given (every piece its own).
std::vector<int> PiecesInTheBowl(const game::GameManager& gm) {
    std::vector<int> out;
    for (auto& child : gm.blocks->children()) {
        if (!child->IsAlive() || !child->activeSelf()) continue;
        const auto* piece = child->GetComponent<game::Animal>();
        const auto* body = child->GetComponent<engine::Rigidbody2D>();
        if (piece && body && body->position().y > kBelowTheBowl) out.push_back(piece->level);
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct TimedSide {
    double seconds = 0;
    std::vector<int> before, after;  // the pieces in the bowl when timing starts and ends
    int awake = 0;                   // awake bodies when timing starts
    int64_t boxSteps = 0;            // Box2D steps taken while timed
};

// One filled, settled bowl, then `steps` timed: the game's whole frames (one physics step
// each), or Box2D's step alone on the game's own world.
TimedSide RunSide(int pieces, int steps, bool gameFrames) {
    engine::Random::InitState(2024);
    bench::BowlScenario scenario(kStep);
    scenario.Fill(pieces, false);
    engine::Runtime& rt = scenario.runtime();
    rt.RunFrames(int(kSettleSeconds / kStep));
    auto& physics = rt.System<engine::PhysicsWorld>();
    b2World& world = physics.native();
    TimedSide side;
    side.before = PiecesInTheBowl(scenario.manager());
    side.awake = scenario.AwakeBodies();
    const int64_t stepsBefore = physics.simulatedSteps();
    auto t0 = Clock::now();
    if (gameFrames) {
        rt.RunFrames(steps);
    } else {
        for (int s = 0; s < steps; ++s) world.Step(kStep, physics.velocityIterations, physics.positionIterations);
    }
    side.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    side.boxSteps = gameFrames ? physics.simulatedSteps() - stepsBefore : steps;
    side.after = PiecesInTheBowl(scenario.manager());
    return side;
}

void BM_RestingPiecesFrame(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    engine::Preferences::SetDataDirectory(std::filesystem::temp_directory_path() / "mb_bench_gameplay");
    const int pieces = int(state.range(0));
    const int steps = int(state.range(1));
    double engineSeconds = 0, bareSeconds = 0;
    TimedSide game, bare;
    bool same = true;
    for (auto _ : state) {
        game = RunSide(pieces, steps, true);
        bare = RunSide(pieces, steps, false);
        engineSeconds += game.seconds;
        bareSeconds += bare.seconds;
        same = same && game.before == bare.before && game.after == bare.after;
    }
    const double iterations = double(state.iterations());
    const double ratio = engineSeconds / bareSeconds;
    state.counters["resting_pieces"] = double(game.before.size());
    state.counters["engine_us_per_step"] = engineSeconds / iterations / steps * 1e6;
    state.counters["bare_us_per_step"] = bareSeconds / iterations / steps * 1e6;
    state.counters["ratio"] = ratio;
    std::printf(
        "%zu resting pieces (%d bodies awake), %d steps: engine frame %.1f us (%lld of them stepped Box2D), "
        "Box2D alone on the same world %.1f us, ratio %.2f (goal <= 1.5); pieces at the end: engine %zu, "
        "Box2D alone %zu%s\n",
        game.before.size(), game.awake, steps, engineSeconds / iterations / steps * 1e6,
        static_cast<long long>(game.boxSteps), bareSeconds / iterations / steps * 1e6, ratio, game.after.size(),
        bare.after.size(), same ? "" : " (NOT the same pieces)");
    // Two worlds that no longer hold the same pieces were not doing the same work.
    if (!same) state.SkipWithError("the engine's world and Box2D's alone do not hold the same pieces");
}
// 150 pieces for 500 and 20000 steps; the empty field shows the frame cost without pieces.
BENCHMARK(BM_RestingPiecesFrame)
    ->Args({150, 500})
    ->Args({150, 20000})
    ->Args({0, 2000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

