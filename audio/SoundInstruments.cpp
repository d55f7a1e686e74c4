/*
 * Synthesizes single notes and drum hits and mixes them into a shared buffer. Each voice sets up
 * its own oscillators, filters and decays as locals, then hands Render a lambda that computes one
 * sample. Render calls it once per frame in time order, which the voices rely on because their
 * generators step forward with every call. It also applies the note's start, velocity, wrap flag
 * and closing fade, so the voices leave those alone. Pitched voices that can be held take their
 * length from the gate, while struck ones ring for a time of their own.
 */
#include "audio/SoundInstruments.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Synth.h"

namespace game::voices {

using engine::SynthBuffer;
using engine::SynthDecay;
using engine::SynthFilter;
using engine::SynthFilterMode;
using engine::SynthNoise;
using engine::SynthOscillator;
using engine::SynthWaveform;

namespace {

constexpr float kTwoPi = 6.2831853f;

// Calls `sample(i, t)` for each frame of a voice `seconds` long and mixes the result in.
// The last tenth fades out so a voice cut short never ends on a step.
template <class F>
void Render(SynthBuffer& out, const NoteArgs& n, float seconds, F&& sample) {
    int start = out.FrameAt(n.at);
    int frames = out.FrameAt(seconds);
    // The fade is a tenth of the voice but at least 4 ms, and never longer than the voice itself.
    // A 20 ms voice therefore fades over 4 ms, not 2.
    int fade = std::min(frames, std::max(out.FrameAt(0.004f), frames / 10));
    float dt = 1.0f / static_cast<float>(out.sampleRate());
    for (int i = 0; i < frames; ++i) {
        // Time is worked out from the frame index, not summed up, so rounding errors do not pile
        // up over a long voice.
        float v = sample(i, static_cast<float>(i) * dt);
        // The gain starts just under 1 and ends at 1 / (fade + 1), so the step down to silence
        // after the last frame is small.
        if (i >= frames - fade) v *= static_cast<float>(frames - i) / static_cast<float>(fade + 1);
        out.Add(start + i, v * n.velocity, n.wrap);
    }
}

// Falls to about 0.37 after `tau` seconds. As a plain function of time it can be started late, as
// Shaker does.
float Decay(float t, float tau) {
    return std::exp(-t / tau);
}

// A short ramp from silence so a voice never starts with a click.
float Onset(float t, float attack) {
    return t < attack ? t / attack : 1.0f;
}

}  // namespace

// The two upper partials sit near, but not on, whole multiples of the note and die much faster
// than the fundamental, leaving a nearly pure tone after the strike. The gate has no effect.
void Marimba(SynthBuffer& out, const NoteArgs& n) {
    float f = n.frequency;
    SynthOscillator p1(SynthWaveform::Sine), p4(SynthWaveform::Sine), p10(SynthWaveform::Sine);
    p1.SetFrequency(f);
    p4.SetFrequency(f * 3.93f);
    p10.SetFrequency(f * 9.8f);
    // Stays at 0.38 up to 400 Hz, is 0.28 at 900 Hz and reaches its floor of 0.18 at 1400 Hz. The
    // voice's length follows from it, so high notes also cost fewer frames.
    float ring = std::clamp(0.38f - (f - 400.0f) / 5000.0f, 0.18f, 0.38f);  // high bars die sooner
    SynthDecay d1(ring), d4(0.06f), d10(0.012f);
    Render(out, n, ring * 3.5f, [&](int, float t) {
        float a = Onset(t, 0.0015f);
        return a * (p1.Next() * d1.Next() + 0.28f * p4.Next() * d4.Next() + 0.1f * p10.Next() * d10.Next());
    });
}

// One sine shifts the phase of another. `ratio` places the modulator relative to the note, and
// `ring` scales both the decays and the total length, so the gate plays no part.
void Bell(SynthBuffer& out, const NoteArgs& n, float ratio, float ring) {
    SynthOscillator carrier(SynthWaveform::Sine), mod(SynthWaveform::Sine);
    carrier.SetFrequency(n.frequency);
    mod.SetFrequency(n.frequency * ratio);
    // Modulation depth in cycles: a bright strike that settles to a purer tail. High notes
    // get less, so their sidebands stay well below the top of the audible range.
    float depth = std::min(1.0f, 2500.0f / (n.frequency * ratio));
    SynthDecay strike(ring * 0.25f), tail(ring);
    Render(out, n, ring * 4.0f, [&](int, float t) {
        // The constant part keeps a little modulation after the strike has died. At 1000 Hz with a
        // ratio of 5, depth is 0.5, so the index settles towards 0.025.
        float index = depth * (0.05f + 0.3f * strike.Next());
        return Onset(t, 0.001f) * carrier.Next(index * mod.Next()) * tail.Next();
    });
}

void ElectricPiano(SynthBuffer& out, const NoteArgs& n) {
    SynthOscillator carrier(SynthWaveform::Sine), mod(SynthWaveform::Sine), tine(SynthWaveform::Sine);
    carrier.SetFrequency(n.frequency);
    mod.SetFrequency(n.frequency);
    tine.SetFrequency(n.frequency * 7.0f);
    float release = 0.35f;
    SynthDecay bright(0.4f), body(1.6f), ping(0.04f), damper(release / 5.0f);
    Render(out, n, n.gate + release, [&](int, float t) {
        float index = 0.06f + 0.22f * bright.Next();
        // The damper is stepped only once the gate has passed, so its decay begins at the release.
        // Stepping it on every frame would leave long notes already damped by then.
        float held = t < n.gate ? 1.0f : damper.Next();
        float tone = carrier.Next(index * mod.Next()) * body.Next();
        return Onset(t, 0.003f) * held * (tone + 0.07f * tine.Next() * ping.Next());
    });
}

// The string model makes the tone. The seed goes to it, so notes given different seeds can differ
// in their pluck.
void Pluck(SynthBuffer& out, const NoteArgs& n, float brightness, float sustain) {
    engine::SynthPluck string(n.frequency, static_cast<float>(out.sampleRate()), brightness, sustain, n.seed);
    float release = 0.08f;
    Render(out, n, n.gate + release, [&](int, float t) {
        // A straight line down to silence over the 80 ms after the gate: halfway through, the
        // level is 0.5.
        float held = t < n.gate ? 1.0f : 1.0f - (t - n.gate) / release;
        return string.Next() * held;
    });
}

void Pad(SynthBuffer& out, const NoteArgs& n, float cutoff) {
    SynthOscillator a(SynthWaveform::Saw), b(SynthWaveform::Saw), c(SynthWaveform::Triangle);
    // The two saws lie 0.4% above and below the note and beat slowly against each other: at 440 Hz
    // they are about 3.5 Hz apart. The triangle adds the octave below.
    a.SetFrequency(n.frequency * 1.004f);
    b.SetFrequency(n.frequency * 0.996f);
    c.SetFrequency(n.frequency * 0.5f);
    // Different starting phases keep the two saws from beginning in step.
    a.SetPhase(0.3f);
    b.SetPhase(0.7f);
    SynthFilter lp(SynthFilterMode::LowPass, static_cast<float>(out.sampleRate()), cutoff, 0.1f);
    engine::SynthEnvelope env{0.45f, 0.6f, 0.75f, 0.9f};
    // The length comes from the same envelope and gate that shape the samples, so the two must
    // stay matched when either is changed.
    Render(out, n, env.Duration(n.gate), [&](int, float t) {
        float raw = 0.5f * (a.Next() + b.Next()) + 0.4f * c.Next();
        return lp.Process(raw) * env.At(t, n.gate);
    });
}

void Organ(SynthBuffer& out, const NoteArgs& n) {
    SynthOscillator h1(SynthWaveform::Sine), h2(SynthWaveform::Sine), h3(SynthWaveform::Sine),
        h4(SynthWaveform::Sine);
    h1.SetFrequency(n.frequency);
    h2.SetFrequency(n.frequency * 2.0f);
    h3.SetFrequency(n.frequency * 3.0f);
    h4.SetFrequency(n.frequency * 4.0f);
    engine::SynthEnvelope env{0.006f, 0.12f, 0.45f, 0.09f};
    Render(out, n, env.Duration(n.gate), [&](int, float t) {
        float tremolo = 1.0f + 0.12f * std::sin(kTwoPi * 5.5f * t);
        float v = h1.Next() + 0.55f * h2.Next() + 0.3f * h3.Next() + 0.18f * h4.Next();
        // The four harmonic weights add up to 2.03, so halving brings the sum back to about 1
        // before tremolo and envelope. A new harmonic would need this factor adjusted.
        return 0.5f * v * tremolo * env.At(t, n.gate);
    });
}

// A `fromFrequency` of zero or less means no slide: the note then starts on its own pitch.
void Theremin(SynthBuffer& out, const NoteArgs& n, float fromFrequency) {
    SynthOscillator tone(SynthWaveform::Sine), octave(SynthWaveform::Sine);
    float glide = fromFrequency > 0.0f ? 0.09f : 0.0f;
    float from = fromFrequency > 0.0f ? fromFrequency : n.frequency;
    engine::SynthEnvelope env{0.06f, 0.2f, 0.85f, 0.16f};
    Render(out, n, env.Duration(n.gate), [&](int, float t) {
        float u = glide > 0.0f ? std::min(t / glide, 1.0f) : 1.0f;
        // Interpolates by ratio, so the slide is even in pitch and not in hertz, with a smooth
        // start and end. Halfway from 220 to 440 Hz it is at about 311 Hz.
        float base = from * std::pow(n.frequency / from, u * u * (3.0f - 2.0f * u));
        float depth = 0.012f * std::min(t / 0.35f, 1.0f);  // vibrato swells in
        float f = base * (1.0f + depth * std::sin(kTwoPi * 5.6f * t));
        // Both oscillators are retuned on every frame, before they are stepped, so glide and
        // vibrato move them together and the octave stays exact.
        tone.SetFrequency(f);
        octave.SetFrequency(f * 2.0f);
        return (tone.Next() + 0.12f * octave.Next()) * env.At(t, n.gate);
    });
}

// A sine carries the note, and a quiet triangle an octave up adds some edge to it.
void SoftBass(SynthBuffer& out, const NoteArgs& n) {
    SynthOscillator body(SynthWaveform::Sine), edge(SynthWaveform::Triangle);
    body.SetFrequency(n.frequency);
    edge.SetFrequency(n.frequency * 2.0f);
    engine::SynthEnvelope env{0.02f, 0.4f, 0.7f, 0.25f};
    Render(out, n, env.Duration(n.gate),
           [&](int, float t) { return (body.Next() + 0.15f * edge.Next()) * env.At(t, n.gate); });
}

// The pitch is fixed by the sweep, so the note's frequency and gate are ignored. `decay` sets both
// the body's fall and the length.
void Kick(SynthBuffer& out, const NoteArgs& n, float decay) {
    SynthOscillator body(SynthWaveform::Sine);
    SynthNoise noise(n.seed);
    SynthDecay sweep(0.03f), clickFall(0.0025f), fall(decay);
    Render(out, n, decay * 3.5f, [&](int, float t) {
        // Starts high and drops quickly towards 46 Hz, which gives the thump. The noise click is
        // over well before the body.
        body.SetFrequency(46.0f + 120.0f * sweep.Next());
        float click = noise.Next() * clickFall.Next() * 0.25f;
        return Onset(t, 0.001f) * (body.Next() * fall.Next() + click);
    });
}

// A fixed 190 Hz body under high-passed noise that outlasts it. The note's frequency and gate are
// not used.
void Snare(SynthBuffer& out, const NoteArgs& n) {
    SynthOscillator tone(SynthWaveform::Sine);
    tone.SetFrequency(190.0f);
    SynthNoise noise(n.seed);
    SynthFilter hp(SynthFilterMode::HighPass, static_cast<float>(out.sampleRate()), 1400.0f, 0.0f);
    SynthDecay bodyFall(0.045f), rattleFall(0.09f);
    Render(out, n, 0.32f, [&](int, float t) {
        float body = tone.Next() * bodyFall.Next() * 0.55f;
        float rattle = hp.Process(noise.Next()) * rattleFall.Next() * 0.8f;
        return Onset(t, 0.001f) * (body + rattle);
    });
}

// `decay` also sets the length, at five times its value: 0.05 gives a quarter of a second. The
// filter removes the low part of the noise.
void HiHat(SynthBuffer& out, const NoteArgs& n, float decay) {
    SynthNoise noise(n.seed);
    SynthFilter hp(SynthFilterMode::HighPass, static_cast<float>(out.sampleRate()), 7500.0f, 0.2f);
    SynthDecay fall(decay);
    Render(out, n, decay * 5.0f,
           [&](int, float t) { return Onset(t, 0.0008f) * hp.Process(noise.Next()) * fall.Next() * 0.6f; });
}

void Shaker(SynthBuffer& out, const NoteArgs& n) {
    SynthNoise noise(n.seed);
    SynthFilter bp(SynthFilterMode::BandPass, static_cast<float>(out.sampleRate()), 6000.0f, 0.3f);
    Render(out, n, 0.12f, [&](int, float t) {
        // Rises for 18 ms, then decays. Clamping the time at zero holds the decay at 1 during the
        // rise, and 30 ms after the peak the level is about 0.37.
        float env = Onset(t, 0.018f) * Decay(std::max(0.0f, t - 0.018f), 0.03f);
        return bp.Process(noise.Next()) * env;
    });
}

void WoodBlock(SynthBuffer& out, const NoteArgs& n) {
    SynthOscillator a(SynthWaveform::Sine), b(SynthWaveform::Sine);
    a.SetFrequency(n.frequency);
    // The second tone is deliberately not a harmonic, and it dies faster than the first, so the
    // hit sounds like a knock more than a note.
    b.SetFrequency(n.frequency * 2.71f);
    SynthNoise noise(n.seed);
    SynthDecay da(0.028f), db(0.012f), dn(0.002f);
    Render(out, n, 0.12f, [&](int, float t) {
        float v = a.Next() * da.Next() + 0.45f * b.Next() * db.Next() + 0.2f * noise.Next() * dn.Next();
        return Onset(t, 0.0007f) * v;
    });
}

}  // namespace game::voices
