/*
 * Emits particles and moves them until they expire. Play resets the cycle and fires the bursts due
 * at once; each Simulate call then advances the cycle, emits what has come due, and moves, ages
 * and removes particles. Emission ends first, and playing_ stays true until the last particle is
 * gone.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSimulator.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Accepts the ends in either order. Equal ends return at once without using up a random number.
float Pick(Vector2 range) { return range.x == range.y ? range.x : Random::Range(std::min(range.x, range.y), std::max(range.x, range.y)); }
constexpr float kGravity = 9.81f;
}  // namespace

ParticleSystem::ParticleSystem() : creationIndex_(Renderer::NextCreationIndex()) {}

// Copies the settings only: the copy starts idle, with no particles and its own creation index. A
// new setting has to be added to this list by hand or copies will lose it.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : ComponentT<ParticleSystem>(o), duration(o.duration), loop(o.loop), playOnAwake(o.playOnAwake), bursts(o.bursts),
      emissionRate(o.emissionRate), maxParticles(o.maxParticles), startLifetime(o.startLifetime),
      startSpeed(o.startSpeed), startWidth(o.startWidth), aspect(o.aspect), startRotation(o.startRotation),
      angularVelocity(o.angularVelocity), direction(o.direction), spread(o.spread), shapeSize(o.shapeSize),
      colors(o.colors), gravityModifier(o.gravityModifier), drag(o.drag), fadeOut(o.fadeOut),
      useUnscaledTime(o.useUnscaledTime), sortingOrder(o.sortingOrder), texture(o.texture),
      creationIndex_(Renderer::NextCreationIndex()) {}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    if (auto* r = Renderer::Current()) r->Add(this);
    // The result is not needed; the call makes sure the runtime has a simulator to step this
    // system.
    if (auto* rt = Runtime::Current()) rt->System<ParticleSimulator>();
}

void ParticleSystem::OnDisable() {
    // A hidden effect stops at once; showing it again does not resume old confetti.
    Stop(true);
    if (auto* r = Renderer::Find()) r->Remove(this);
}

void ParticleSystem::Play() {
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    rateAccumulator_ = 0;
    nextBurst_ = 0;
    // nextBurst_ only walks forward through the list, so an unsorted early burst would wait behind
    // a later one.
    std::sort(bursts.begin(), bursts.end(), [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    // Bursts at time 0 appear in the frame Play is called, not one frame later.
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= 0) Emit(bursts[nextBurst_++].count);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) Clear();
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    // At the maxParticles limit the rest of the request is dropped, not saved for later.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    Particle p;
    Vector3 origin = gameObject() ? gameObject()->transform().position() : Vector3();
    p.position = Vector2(origin.x + (Random::Value() - 0.5f) * shapeSize.x, origin.y + (Random::Value() - 0.5f) * shapeSize.y);
    // The spread is centred on the direction: 90 with a spread of 70 gives angles from 55 to 125
    // degrees.
    float angle = (direction + (Random::Value() - 0.5f) * spread) * Mathf::Deg2Rad;
    float speed = Pick(startSpeed);
    p.velocity = Vector2(std::cos(angle) * speed, std::sin(angle) * speed);
    p.rotation = Pick(startRotation);
    p.angularVelocity = Pick(angularVelocity);
    float w = Pick(startWidth);
    p.size = Vector2(w, w * aspect);
    p.color = colors.empty() ? Color::white() : colors[size_t(Random::Range(0, int(colors.size())))];
    p.lifetime = std::max(0.01f, Pick(startLifetime));
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (!playing_ || dt < 0) return;
    if (emitting_) {
        float before = cycleTime_;
        cycleTime_ += dt;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_) Emit(bursts[nextBurst_++].count);
        if (emissionRate > 0) {
            // Counts only the part of the step inside the cycle. Going from 1.9 to 2.1 with a
            // duration of 2 gives 0.1 s; at 25 per second that is 2.5 particles, so 2 are emitted
            // and 0.5 is carried over.
            float emitTime = std::min(cycleTime_, duration) - std::min(before, duration);
            rateAccumulator_ += emitTime * emissionRate;
            int n = int(rateAccumulator_);
            rateAccumulator_ -= float(n);
            Emit(n);
        }
        if (cycleTime_ >= duration) {
            if (loop) {
                // Keeps the overshoot, so 2.1 in a cycle of 2 restarts at 0.1 and bursts due by
                // then fire in this same step. The lower bound avoids fmod by zero.
                cycleTime_ = std::fmod(cycleTime_, std::max(duration, 0.001f));
                nextBurst_ = 0;
                while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_) Emit(bursts[nextBurst_++].count);
            } else {
                emitting_ = false;
            }
        }
    }
    // Without the floor a long step would reverse the motion: drag 1.2 over 1 s would give -0.2.
    float damping = std::max(0.0f, 1.0f - drag * dt);
    Vector2 gravity(0, -kGravity * gravityModifier * dt);
    // Particles emitted earlier in this call are moved and aged by the whole step too.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity) * damping;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
