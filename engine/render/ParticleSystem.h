#pragma once
// Bursts of coloured quads (confetti): particles start at the object's position (within
// an optional box), fly off in a cone with a spread of speeds, fall with gravity, slow
// with drag, spin, and fade out at the end of their lifetime. Simulated once per frame
// by the particle simulator system and drawn as quads among the sprites.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Particle.h"
#include "engine/render/Texture.h"

namespace engine {

// A number of particles emitted at once, `time` seconds after Play.
struct ParticleBurst {
    float time = 0;
    int count = 30;
};

class ParticleSystem : public ComponentT<ParticleSystem> {
public:
    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);

    // Emission.
    float duration = 2.0f;  // seconds of one cycle
    bool loop = false;
    bool playOnAwake = false;
    std::vector<ParticleBurst> bursts{{0.0f, 80}};
    float emissionRate = 0;  // particles per second over the cycle
    int maxParticles = 1000;

    // Start values, each a [min, max] range picked uniformly.
    Vector2 startLifetime{1.5f, 2.5f};
    Vector2 startSpeed{6.0f, 12.0f};
    Vector2 startWidth{0.12f, 0.22f};
    float aspect = 0.55f;  // height / width of each quad
    Vector2 startRotation{0, 360};
    Vector2 angularVelocity{-540, 540};
    // Direction of the cone's axis in degrees (90 = up) and its full opening angle.
    float direction = 90;
    float spread = 70;
    // Particles start anywhere in this box around the object.
    Vector2 shapeSize{0, 0};
    // One colour is picked per particle; white when empty.
    std::vector<Color> colors{Color::FromHex(0xFF5A5F), Color::FromHex(0xFFC145), Color::FromHex(0x4ECDC4),
                              Color::FromHex(0x7B6CF6), Color::FromHex(0x8BD346), Color::FromHex(0xFF8FC7)};

    // Motion.
    float gravityModifier = 1.0f;  // times 9.81 units/s^2 downwards
    float drag = 1.2f;             // velocity lost per second, as a fraction
    float fadeOut = 0.3f;          // last fraction of the lifetime fading to transparent
    bool useUnscaledTime = false;

    // Drawing.
    int sortingOrder = 100;
    std::shared_ptr<const Texture> texture;  // null: plain quads

    void Play();
    // Stops emitting; live particles finish unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles now.
    void Emit(int count);
    // Playing from Play until stopped, or until a non-looping cycle ended and its last
    // particle died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    uint64_t creationIndex() const { return creationIndex_; }

    // Advances the simulation (called by the simulator system).
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Spawn();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float rateAccumulator_ = 0;
    size_t nextBurst_ = 0;
    uint64_t creationIndex_;
};

}  // namespace engine
