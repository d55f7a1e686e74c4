/*
 * Computes the level directly from the time, with no stored state, so times may be asked for in
 * any order.
 */
#include "engine/audio/SynthEnvelope.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Falls from 1 to 0 over u in [0, 1] along an exponential bent to land exactly on 0.
float Fall(float u) {
    constexpr float k = 5.0f;
    static const float tail = std::exp(-k);
    u = std::clamp(u, 0.0f, 1.0f);
    return std::exp(-k * u) - tail * u;
}

float HeldLevel(const SynthEnvelope& e, float t) {
    if (t < e.attack) return e.attack > 0.0f ? t / e.attack : 1.0f;
    float d = t - e.attack;
    if (d >= e.decay) return e.sustain;
    float u = e.decay > 0.0f ? d / e.decay : 1.0f;
    return e.sustain + (1.0f - e.sustain) * Fall(u);
}
}  // namespace

float SynthEnvelope::At(float t, float gate) const {
    if (t < 0.0f) return 0.0f;
    if (t < gate) return HeldLevel(*this, t);
    float r = t - gate;
    if (r >= release) return 0.0f;
    // Release starts from the level reached at the gate, so a note let go mid-attack does not
    // jump: attack 0.1 with gate 0.05 falls from 0.5.
    float from = HeldLevel(*this, gate);
    return from * Fall(release > 0.0f ? r / release : 1.0f);
}

}  // namespace engine
