// Engine overhead over bare Box2D: the same world (200 dynamic convex bodies dropped into
// a static container, 0.02 s steps) stepped by Box2D alone and through the engine runtime,
// where every body carries a behaviour with physics-step, per-frame and contact hooks.
// Reports the time ratio (goal: at most 1.3).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

// 200 bodies in 10 columns make 20 rows. Both runs read these constants, so a change here keeps
// the two worlds alike.
constexpr int kBodies = 200;
constexpr int kColumns = 10;
// RunEngine passes this as both the frame delta and the fixed step, so that one engine frame
// stands against one bare world.Step.
constexpr float kDt = 0.02f;
constexpr float kFriction = 0.4f;
constexpr float kAngularDamping = 0.05f;

using Clock = std::chrono::steady_clock;

// Boxes, pentagons and hexagons of a few sizes, in a fixed order.
std::vector<Vector2> ShapeOf(int i) {
    // Depends on the index alone, so both runs get identical bodies. For i = 5 it gives 4 + 2 = 6
    // sides and a radius of 0.35 + 0.05 = 0.40; the combination repeats after 12 bodies.
    int sides = 4 + i % 3;
    float radius = 0.35f + 0.05f * float(i % 4);
    std::vector<Vector2> pts;
    for (int k = 0; k < sides; ++k) {
        // The angle grows with k, so the vertices run counter-clockwise. The added 0.3 rad tilts
        // each shape.
        float a = float(k) * 2.0f * 3.14159265f / float(sides) + 0.3f;
        pts.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return pts;
}

// Fills rows from the bottom up: i = 37 is column 7 of row 3, at x = 2.5 and y = 5.3. The largest
// radius is 0.5, so with 1.0 between columns and 1.1 between rows no two bodies overlap at the
// start. The columns span -4.5 to 4.5, inside the walls at -6 and 6.
Vector2 StartOf(int i) { return {-4.5f + float(i % kColumns) * 1.0f, 2.0f + float(i / kColumns) * 1.1f}; }

// Floor and two walls of a 12 m wide container.
const std::vector<std::vector<Vector2>>& ContainerPaths() {
    // Built on the first call and then shared by reference. That call falls in the set-up of a
    // run, before its clock starts. The floor's top is y = 0, and each path is a convex quad, so
    // it can become one Box2D polygon.
    static const std::vector<std::vector<Vector2>> paths = {
        {{-6.5f, -1}, {6.5f, -1}, {6.5f, 0}, {-6.5f, 0}},
        {{-6.5f, 0}, {-6, 0}, {-6, 40}, {-6.5f, 40}},
        {{6, 0}, {6.5f, 0}, {6.5f, 40}, {6, 40}},
    };
    return paths;
}

b2Vec2 B2(Vector2 v) { return {v.x, v.y}; }

// Mean height at the end, to show both runs simulated the same world.
double RunBare(int steps, double& meanHeight) {
    b2World world(b2Vec2(0, -9.81f));
    // A b2BodyDef is static unless its type is set, so the container never moves.
    b2BodyDef ground;
    b2Body* container = world.CreateBody(&ground);
    for (auto& path : ContainerPaths()) {
        // Eight is Box2D's default limit of vertices per polygon. The container paths have 4
        // points and ShapeOf gives at most 6; a larger shape would overrun this array.
        b2Vec2 v[8];
        for (size_t k = 0; k < path.size(); ++k) v[k] = B2(path[k]);
        b2PolygonShape shape;
        shape.Set(v, int(path.size()));
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.friction = kFriction;
        // Box2D clones the shape into the fixture, so the local shape may go out of scope after
        // this call.
        container->CreateFixture(&fd);
    }
    std::vector<b2Body*> bodies;
    for (int i = 0; i < kBodies; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = B2(StartOf(i));
        def.angularDamping = kAngularDamping;
        b2Body* b = world.CreateBody(&def);
        auto pts = ShapeOf(i);
        b2Vec2 v[8];
        for (size_t k = 0; k < pts.size(); ++k) v[k] = B2(pts[k]);
        b2PolygonShape shape;
        shape.Set(v, int(pts.size()));
        b2FixtureDef fd;
        fd.shape = &shape;
        // Mass follows from the area, the counterpart of SetUseAutoMass(true) in RunEngine.
        fd.density = 1;
        fd.friction = kFriction;
        b->CreateFixture(&fd);
        bodies.push_back(b);
    }
    // The clock starts after the world is built and stops before the heights are read, so the time
    // covers stepping alone. RunEngine places its clock the same way.
    auto t0 = Clock::now();
    // 8 velocity and 3 position iterations per step.
    for (int s = 0; s < steps; ++s) world.Step(kDt, 8, 3);
    double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    meanHeight = 0;
    for (b2Body* b : bodies) meanHeight += b->GetPosition().y;
    meanHeight /= kBodies;
    return seconds;
}

// The hooks do next to no work, so what they add to the engine's time is mainly the cost of
// calling them.
struct Piece : BehaviourT<Piece> {
    int fixedSteps = 0;
    int frames = 0;
    int hits = 0;
    int animalHits = 0;
    void FixedUpdate() override {
        ++fixedSteps;
        // The floor lies at y = 0, so this holds only for a piece that has left the container; for
        // the others it is one position read and one comparison per step.
        if (transform()->position().y < -40) Destroy(gameObject());
    }
    void Update() override { ++frames; }
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++hits;
        if (c.CompareTag("Animal")) ++animalHits;
    }
};

double RunEngine(int steps, double& meanHeight, long& hits) {
    Runtime rt{RuntimeOptions{.headlessFrameDelta = kDt, .fixedDeltaTime = kDt}};
    PhysicsWorld& world = rt.System<PhysicsWorld>();
    GameObject* container = GameObject::Create("container");
    auto* walls = container->AddComponent<PolygonCollider2D>();
    for (size_t k = 0; k < ContainerPaths().size(); ++k) walls->SetPath(int(k), ContainerPaths()[k]);
    world.FlushPending();  // same creation order as the bare world
    GameObject* blocks = GameObject::Create("blocks");
    std::vector<GameObject*> pieces;
    for (int i = 0; i < kBodies; ++i) {
        GameObject* go = GameObject::Create("piece", blocks);
        go->SetTag("Animal");
        go->transform().SetLocalPosition(StartOf(i));
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetUseAutoMass(true);
        rb->SetAngularDrag(kAngularDamping);
        auto* poly = go->AddComponent<PolygonCollider2D>();
        poly->SetFriction(kFriction);
        poly->SetPath(0, ShapeOf(i));
        go->AddComponent<Piece>();
        pieces.push_back(go);
    }
    auto t0 = Clock::now();
    rt.RunFrames(steps);
    double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    meanHeight = 0;
    hits = 0;
    // Each piece adds its own count, so a contact between two pieces counts once for each piece
    // whose hook it reached.
    for (GameObject* go : pieces) {
        meanHeight += go->transform().position().y;
        hits += go->GetComponent<Piece>()->hits;
    }
    meanHeight /= kBodies;
    return seconds;
}

void BM_PhysicsOverhead(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    const int steps = int(state.range(0));
    // The times add up over the iterations, while the heights and the hit count are overwritten
    // and show the last iteration.
    double bare = 0, engine = 0, bareHeight = 0, engineHeight = 0;
    long hits = 0;
    int runs = 0;
    for (auto _ : state) {
        // Alternate the order so neither run always finds the caches warm.
        if (runs % 2 == 0) {
            bare += RunBare(steps, bareHeight);
            engine += RunEngine(steps, engineHeight, hits);
        } else {
            engine += RunEngine(steps, engineHeight, hits);
            bare += RunBare(steps, bareHeight);
        }
        ++runs;
    }
    state.counters["bare_ms"] = bare / runs * 1e3;
    state.counters["engine_ms"] = engine / runs * 1e3;
    // Both sums cover the same number of runs, so no division is needed here.
    state.counters["ratio"] = engine / bare;
    // Extra seconds per run and step, in microseconds: 0.09 s more over 6 runs of 150 steps is
    // 100.
    state.counters["us_per_step_overhead"] = (engine - bare) / runs / steps * 1e6;
    state.counters["height_diff"] = std::fabs(engineHeight - bareHeight);
    state.counters["contacts_begun"] = double(hits);
    std::printf("physics overhead, %d steps: bare %.2f ms, engine %.2f ms, ratio %.3f (goal <= 1.3)\n", steps,
                bare / runs * 1e3, engine / runs * 1e3, engine / bare);
}
// 3 s: falling and piling up; 10 s: mostly settled (many bodies asleep).
BENCHMARK(BM_PhysicsOverhead)->Arg(150)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

