/*
 * Checks a particle effect from its first burst until it has died out, and that its particles
 * reach the screen. The fixture sets up two bursts, a fixed lifetime and no drag, so the counts
 * follow exactly from the quarter-second frames the engine steps through. Play emits the burst at
 * time 0 straight away, later bursts and deaths need frames, and the effect counts as playing
 * while particles are still alive.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"

using namespace engine;
using rendertest::RenderFixture;

namespace {

struct render_particles : RenderFixture {
    ParticleSystem* ps = nullptr;
    render_particles() {
        // The seed is fixed so that the random directions and speeds are the same on each run.
        Random::InitState(7);
        auto* go = GameObject::Create("confetti");
        go->transform().SetPosition({1, 2, 0});
        ps = go->AddComponent<ParticleSystem>();
        // Each burst is a time in seconds and a count: 40 particles at the start and 10 more after
        // half a second.
        ps->bursts = {{0, 40}, {0.5f, 10}};
        ps->startLifetime = {1.0f, 1.0f};
        ps->drag = 0;
    }
};

TEST_F(render_particles, PlayBurstsAtOnceThenFallsAndDies) {
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    ASSERT_EQ(ps->particleCount(), 40);
    for (const Particle& p : ps->particles()) {
        EXPECT_EQ(p.position, Vector2(1, 2));
        // Within the 70-degree cone around straight up, at 6..12 units per second.
        EXPECT_GT(p.velocity.y, 0);
        float speed = p.velocity.magnitude();
        EXPECT_GE(speed, 6 - 1e-3f);
        EXPECT_LE(speed, 12 + 1e-3f);
        // A 70-degree cone reaches 35 degrees to either side of up, so sideways speed is at most
        // tan(35°), about 0.7, of the upward speed.
        EXPECT_LE(std::abs(p.velocity.x), p.velocity.y * std::tan(35 * Mathf::Deg2Rad) + 1e-3f);
    }
    float vy0 = ps->particles()[0].velocity.y;
    rt.Step();  // 0.25 s
    // Without drag only gravity acts, taking 9.81 * 0.25 = 2.4525 off the upward speed in one
    // frame.
    EXPECT_NEAR(ps->particles()[0].velocity.y, vy0 - 9.81f * 0.25f, 1e-3f);
    rt.Step();  // 0.5 s: the second burst
    EXPECT_EQ(ps->particleCount(), 50);
    // This reaches 1.0 s, when the 40 have used up their lifetime and the 10 from 0.5 s are half
    // way through theirs.
    rt.RunFrames(2);  // the first burst has lived its second
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_TRUE(ps->isPlaying());
    rt.RunFrames(8);  // past the cycle and the last lifetime
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(render_particles, StopEndsEmissionAndHidingClearsTheEffect) {
    ps->Play();
    ps->Stop();
    // Runs to 0.5 s, when the second burst would have raised the count to 50.
    rt.RunFrames(2);
    EXPECT_EQ(ps->particleCount(), 40);  // no second burst, live ones go on
    EXPECT_TRUE(ps->isPlaying());
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(render_particles, ParticlesAreDrawnAsQuadsByTheRenderer) {
    MakeCamera(5);
    auto target = SdlRenderBackend::Offscreen(54, 96);
    ps->colors = {Color(1, 1, 0, 1)};
    // With no speed and no frame stepped, all the particles sit on the emitter. It is moved to the
    // origin so that they cover the centre pixel (27, 48).
    ps->startSpeed = {0, 0};
    ps->startWidth = {1, 1};
    ps->gameObject()->transform().SetPosition({0, 0, 0});
    ps->Play();
    Renderer::Current()->DrawInto(*target);
    EXPECT_EQ(Renderer::Current()->stats().particles, 40);
    EXPECT_COLOR_NEAR(target->ReadPixel(27, 48), Color(1, 1, 0, 1));
}

}  // namespace
