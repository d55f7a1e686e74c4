/*
 * Each builder below fills a mono-style scratch buffer by adding layers of oscillators, filtered
 * noise and shared instrument voices, then hands it to FinishEffect, which sets the loudness and
 * turns it into a clip. Layers are written as small functions of time: Each runs one over the
 * whole buffer, At over a window of it. The oscillators, filters and noise sources live outside
 * those functions and move on one sample per call, so their output depends on being called once
 * per frame, in order. Noise seeds are fixed, so a rebuilt effect draws the same random values.
 */
#include "audio/GameEffects.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundInstruments.h"
#include "engine/audio/Synth.h"

namespace game {

using engine::MidiToFrequency;
using engine::SynthBuffer;
using engine::SynthFilter;
using engine::SynthFilterMode;
using engine::SynthLowPass;
using engine::SynthNoise;
using engine::SynthOscillator;
using engine::SynthWaveform;

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kEffectPeak = 0.7f;  // about -3 dBFS: headroom for effects that overlap
constexpr float kTickPeak = 0.5f;    // rotation ticks repeat while a key is held; keep them small
// Sample times and filter coefficients are both worked out from this rate, so the buffers have to
// run at it too; otherwise pitches and lengths would drift apart.
constexpr float kRate = static_cast<float>(engine::AudioClip::kDefaultFrequency);

// Exponential fall from 1 at t = 0: about 0.37 after one `tau` and 0.007 after five. `tau` is a
// divisor and must not be zero.
float Decay(float t, float tau) {
    return std::exp(-t / tau);
}
// Linear ramp from 0 to 1 that keeps a layer from starting with a click. An attack of 0 gives 1 at
// once, without a division, because t is never below it.
float Onset(float t, float attack) {
    return t < attack ? t / attack : 1.0f;
}

// Runs `sample(t)` over the whole buffer, adding to what is there.
template <class F>
void Each(SynthBuffer& out, F&& sample) {
    for (int i = 0; i < out.frames(); ++i) out[i] += sample(static_cast<float>(i) / kRate);
}

// Adds `sample(t)` for `seconds` starting at `at`.
template <class F>
void At(SynthBuffer& out, float at, float seconds, F&& sample) {
    // Both times go through FrameAt, the second as a length. Inside `sample`, t restarts at 0 for
    // the window, so envelopes are written relative to the layer's own start.
    int start = out.FrameAt(at);
    int frames = out.FrameAt(seconds);
    for (int i = 0; i < frames; ++i) out.Add(start + i, sample(static_cast<float>(i) / kRate));
}

// Because of the normalising, gains inside a builder only set the balance between its layers;
// doubling all of them changes nothing. The fade comes second: it can only lower samples, so the
// peak stays within `peak`, and the clip ends without a click.
engine::AudioClipPtr FinishEffect(SynthBuffer& out, const char* name, float peak = kEffectPeak) {
    out.Normalize(peak);
    out.FadeOut(0.01f);
    return out.ToClip(name);
}

// A falling sine: the body of every thud.
void Thump(SynthBuffer& out, float at, float from, float to, float glide, float decay, float gain) {
    SynthOscillator body(SynthWaveform::Sine);
    // Five decay times bring the envelope below 1%, so the window can stop there unheard.
    At(out, at, decay * 5.0f, [&](float t) {
        // The pitch nears `to` exponentially. For the drop sound (240 to 85 Hz, glide 0.025) it is
        // about 142 Hz after 25 ms.
        body.SetFrequency(to + (from - to) * Decay(t, glide));
        return gain * Onset(t, 0.001f) * body.Next() * Decay(t, decay);
    });
}

// Tiny bright clicks thinning out over `seconds`: confetti and debris settling.
void Crackle(SynthBuffer& out, float at, float seconds, int count, float gain, uint32_t seed) {
    // One generator supplies the time, tone, loudness and seed of each grain in turn, so adding or
    // reordering a draw changes all the grains after it.
    SynthNoise pick(seed);
    for (int k = 0; k < count; ++k) {
        float u = pick.NextUnit();
        // Squaring pulls grains forward: u = 0.5 lands a quarter of the way through, not half. The
        // same u lowers the loudness below, so late grains are also quieter.
        float when = at + seconds * u * u;  // denser at the start
        float centre = 2500.0f + 4500.0f * pick.NextUnit();
        float loud = gain * (0.4f + 0.6f * pick.NextUnit()) * (1.0f - 0.7f * u);
        // Filter and noise are made afresh per grain, so no ringing carries over from one click to
        // the next.
        SynthFilter bp(SynthFilterMode::BandPass, kRate, centre, 0.6f);
        SynthNoise grain(pick.NextBits());
        At(out, when, 0.012f, [&](float t) { return loud * bp.Process(grain.Next()) * Decay(t, 0.0022f); });
    }
}

}  // namespace

engine::AudioClipPtr BuildDropSound() {
    auto out = SynthBuffer::Seconds(0.32f);
    Thump(out, 0.0f, 240.0f, 85.0f, 0.025f, 0.075f, 1.0f);
    SynthOscillator overtone(SynthWaveform::Sine);
    SynthNoise noise(11);
    SynthLowPass soft(2600.0f);
    Each(out, [&](float t) {
        // Slides from 480 to 280 Hz in the first 50 ms, then holds there.
        overtone.SetFrequency(480.0f - 200.0f * std::min(t / 0.05f, 1.0f));
        float pop = soft.Process(noise.Next()) * Onset(t, 0.0005f) * Decay(t, 0.006f) * 0.9f;
        return 0.18f * overtone.Next() * Decay(t, 0.03f) * Onset(t, 0.001f) + pop;
    });
    return FinishEffect(out, "drop");
}

engine::AudioClipPtr BuildMergeSound() {
    auto out = SynthBuffer::Seconds(0.42f);
    const float starts[] = {0.0f, 0.07f, 0.14f};
    const float pitches[] = {392.0f, 587.0f, 784.0f};  // G4, D5, G5: up a fifth, up a fourth
    const float gains[] = {1.0f, 0.85f, 0.7f};
    // The blips start 70 ms apart but last 200 ms, so they overlap and are summed.
    for (int k = 0; k < 3; ++k) {
        SynthOscillator tone(SynthWaveform::Sine), round(SynthWaveform::Sine);
        At(out, starts[k], 0.2f, [&](float t) {
            // Each blip bends up an octave and wobbles: a bubble rising.
            float f = pitches[k] * std::exp2(std::min(t / 0.09f, 1.0f)) *
                      (1.0f + 0.035f * std::sin(kTwoPi * 28.0f * t));
            tone.SetFrequency(f);
            // A quiet partial one octave up follows the same bend and wobble, so the two stay in
            // tune.
            round.SetFrequency(2.0f * f);
            float env = Onset(t, 0.004f) * Decay(t, 0.05f);
            return gains[k] * env * (tone.Next() + 0.2f * round.Next());
        });
    }
    return FinishEffect(out, "merge");
}

engine::AudioClipPtr BuildHeartGainSound() {
    auto out = SynthBuffer::Seconds(1.1f);
    const int notes[] = {72, 76, 79, 84, 88};  // C6 E6 G6 C7 E7
    for (int k = 0; k < 5; ++k) {
        NoteArgs n;
        // Notes enter 65 ms apart, each a little softer: velocity goes from 0.9 down to 0.58 on
        // the fifth.
        n.at = 0.065f * static_cast<float>(k);
        n.frequency = MidiToFrequency(static_cast<float>(notes[k]));
        n.velocity = 0.9f - 0.08f * static_cast<float>(k);
        voices::Bell(out, n, 2.0f, 0.3f);
    }
    // Glints scattered over the ringing chord.
    SynthNoise pick(7);
    for (int k = 0; k < 14; ++k) {
        float when = 0.12f + 0.6f * pick.NextUnit();
        float f = 2600.0f + 3400.0f * pick.NextUnit();
        // Later glints are fainter, following the chord as it dies: 0.18 at 0.12 s, 0.045 at 0.72
        // s.
        float loud = 0.18f * (1.0f - (when - 0.12f) / 0.8f);
        SynthOscillator glint(SynthWaveform::Sine);
        glint.SetFrequency(f);
        At(out, when, 0.12f,
           [&](float t) { return loud * Onset(t, 0.002f) * glint.Next() * Decay(t, 0.025f); });
    }
    // A warm swell underneath so it reads as a reward, not only a chime.
    SynthOscillator warm(SynthWaveform::Triangle);
    warm.SetFrequency(MidiToFrequency(60.0f));
    Each(out, [&](float t) { return 0.12f * warm.Next() * Onset(t, 0.08f) * Decay(t, 0.25f); });
    return FinishEffect(out, "heartGainMerge");
}

engine::AudioClipPtr BuildBlockOutSound() {
    auto out = SynthBuffer::Seconds(1.25f);
    // "Wah, wah, wah, waaah": three short falling steps, then a long sagging slide.
    struct Step {
        float at, length, from, to;
    };
    // `from` and `to` are MIDI note numbers, so fractions are allowed and the slide is even in
    // pitch rather than in hertz. The first three hold one note each, a semitone apart; the last
    // sags 3.5 semitones.
    const Step steps[] = {{0.0f, 0.17f, 67.0f, 67.0f},
                          {0.2f, 0.17f, 66.0f, 66.0f},
                          {0.4f, 0.17f, 65.0f, 65.0f},
                          {0.6f, 0.6f, 64.0f, 60.5f}};
    for (const Step& s : steps) {
        SynthOscillator saw(SynthWaveform::Saw), sub(SynthWaveform::Sine);
        SynthFilter wah(SynthFilterMode::LowPass, kRate, 500.0f, 0.55f);
        // The extra 60 ms is the release. Steps start 0.2 s apart and sound for 0.23 s, so each
        // short one fades under the start of the next.
        float total = s.length + 0.06f;
        // The long step is recognised by its length alone; a short step stretched past 0.3 s would
        // also get vibrato, the slower wah and the fade.
        bool last = s.length > 0.3f;
        At(out, s.at, total, [&](float t) {
            float u = std::min(t / s.length, 1.0f);
            // u squared makes the slide start slowly: halfway through, the last note has dropped
            // only 0.875 of its 3.5 semitones.
            float note = s.from + (s.to - s.from) * u * u;
            float vibrato = last ? 0.25f * std::sin(kTwoPi * 6.0f * t) * std::min(t / 0.15f, 1.0f) : 0.0f;
            float f = MidiToFrequency(note + vibrato);
            saw.SetFrequency(f);
            sub.SetFrequency(f);
            // The mute opens then closes on each note: the "wah".
            float open = std::sin(3.14159f * std::min(t / (last ? 0.35f : s.length), 1.0f));
            // The cutoff goes from 350 to 1750 Hz and back. On the last note this takes 0.35 s,
            // after which the filter stays closed at 350 Hz.
            wah.SetCutoff(350.0f + 1400.0f * open);
            float env = Onset(t, 0.02f) * (t < s.length ? 1.0f : 1.0f - (t - s.length) / 0.06f);
            if (last) env *= 1.0f - 0.6f * u;
            // The sine skips the filter, so the pitch still carries while the mute is closed.
            return env * (wah.Process(saw.Next()) + 0.25f * sub.Next());
        });
    }
    return FinishEffect(out, "blockOut");
}

engine::AudioClipPtr BuildConfettiSound() {
    auto out = SynthBuffer::Seconds(1.4f);
    // The popper: a hard low knock with a burst of air.
    Thump(out, 0.0f, 180.0f, 55.0f, 0.015f, 0.05f, 1.0f);
    SynthNoise air(3);
    SynthFilter hp(SynthFilterMode::HighPass, kRate, 900.0f, 0.1f);
    Each(out, [&](float t) { return 0.9f * hp.Process(air.Next()) * Onset(t, 0.0008f) * Decay(t, 0.018f); });
    // Paper raining down.
    Crackle(out, 0.03f, 1.2f, 90, 0.55f, 0xC0A1u);
    // A little party whistle rising over the top.
    SynthOscillator whistle(SynthWaveform::Sine);
    At(out, 0.05f, 0.45f, [&](float t) {
        whistle.SetFrequency(1200.0f + 900.0f * std::min(t / 0.3f, 1.0f) +
                             40.0f * std::sin(kTwoPi * 18.0f * t));
        // Holds until 0.3 s and reaches zero at 0.45 s, exactly where the window ends.
        float env = Onset(t, 0.03f) * (t < 0.3f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.3f) / 0.15f));
        return 0.14f * whistle.Next() * env;
    });
    return FinishEffect(out, "confetti");
}

engine::AudioClipPtr BuildFlipSound() {
    auto out = SynthBuffer::Seconds(0.24f);
    SynthNoise noise(5);
    SynthFilter band(SynthFilterMode::BandPass, kRate, 800.0f, 0.55f);
    Each(out, [&](float t) {
        // The band sweeps up then back as the piece turns over: air moving past.
        float u = t / 0.22f;
        // The factor 0.8 stops the sweep short of a full return: it peaks at 3900 Hz at u = 0.625
        // and ends near 2580 Hz.
        float centre = 700.0f + 3200.0f * std::sin(3.14159f * std::min(u, 1.0f) * 0.8f);
        band.SetCutoff(centre);
        // Used squared below for a softer swell. It is zero from 0.22 s on, so the last 20 ms are
        // silent.
        float env = std::sin(3.14159f * std::min(u, 1.0f));
        return band.Process(noise.Next()) * env * env;
    });
    return FinishEffect(out, "flip");
}

engine::AudioClipPtr BuildBlockRotateSound() {
    auto out = SynthBuffer::Seconds(0.05f);
    SynthOscillator tick(SynthWaveform::Sine);
    tick.SetFrequency(1850.0f);
    SynthNoise noise(9);
    SynthFilter hp(SynthFilterMode::HighPass, kRate, 3000.0f, 0.0f);
    Each(out, [&](float t) {
        return Onset(t, 0.0005f) *
               (tick.Next() * Decay(t, 0.009f) + 0.5f * hp.Process(noise.Next()) * Decay(t, 0.002f));
    });
    return FinishEffect(out, "blockRotSound", kTickPeak);
}

engine::AudioClipPtr BuildMelonRotateSound() {
    auto out = SynthBuffer::Seconds(0.14f);
    NoteArgs n;
    n.frequency = 520.0f;
    voices::WoodBlock(out, n);
    SynthOscillator hollow(SynthWaveform::Sine);
    hollow.SetFrequency(260.0f);
    // A sine an octave below the block's 520 Hz adds the hollow body.
    Each(out, [&](float t) { return 0.5f * Onset(t, 0.001f) * hollow.Next() * Decay(t, 0.035f); });
    return FinishEffect(out, "melonRotSound", kTickPeak * 1.2f);
}

engine::AudioClipPtr BuildScreamSound() {
    auto out = SynthBuffer::Seconds(1.0f);
    SynthOscillator voice(SynthWaveform::Saw);
    // The two bands stay put while the voice climbs from 330 to 750 Hz, which keeps the vowel the
    // same as the pitch rises.
    SynthFilter f1(SynthFilterMode::BandPass, kRate, 850.0f, 0.8f),
        f2(SynthFilterMode::BandPass, kRate, 1250.0f, 0.8f);
    Each(out, [&](float t) {
        // A cartoon "aaah!" that shoots up and shakes.
        float rise = std::min(t / 0.25f, 1.0f);
        float f = (330.0f + 420.0f * rise * rise) * (1.0f + 0.04f * std::sin(kTwoPi * 7.5f * t));
        voice.SetFrequency(f);
        float env = Onset(t, 0.04f) * (t < 0.75f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.75f) / 0.23f));
        // Taken once and fed to both filters; a second Next() would advance the oscillator twice
        // per frame and double its pitch.
        float v = voice.Next();
        return env * (f1.Process(v) + 0.7f * f2.Process(v));
    });
    return FinishEffect(out, "scream");
}

engine::AudioClipPtr BuildWhoopSound() {
    auto out = SynthBuffer::Seconds(0.45f);
    SynthOscillator tone(SynthWaveform::Sine), edge(SynthWaveform::Triangle);
    Each(out, [&](float t) {
        float u = std::min(t / 0.35f, 1.0f);
        // Two octaves in 0.35 s, 280 to 1120 Hz, with a 2% wobble on top. The exponent makes the
        // climb even to the ear.
        float f = 280.0f * std::exp2(2.0f * u) * (1.0f + 0.02f * std::sin(kTwoPi * 9.0f * t));
        tone.SetFrequency(f);
        edge.SetFrequency(f);
        float env = std::sin(3.14159f * std::min(t / 0.43f, 1.0f));
        return env * (tone.Next() + 0.25f * edge.Next());
    });
    return FinishEffect(out, "whoopSound");
}

engine::AudioClipPtr BuildSmashSound() {
    auto out = SynthBuffer::Seconds(0.9f);
    Thump(out, 0.0f, 150.0f, 45.0f, 0.02f, 0.09f, 1.0f);
    SynthNoise noise(21);
    SynthFilter lp(SynthFilterMode::LowPass, kRate, 3000.0f, 0.2f);
    Each(out, [&](float t) {
        // Replaces the 3000 Hz given above before the first sample is filtered. The cutoff falls
        // from 4400 towards 400 Hz, so the crash dulls as it fades.
        lp.SetCutoff(400.0f + 4000.0f * Decay(t, 0.08f));
        return 0.9f * lp.Process(noise.Next()) * Onset(t, 0.001f) * Decay(t, 0.12f);
    });
    Crackle(out, 0.02f, 0.7f, 45, 0.5f, 0x5A5Au);
    return FinishEffect(out, "smashSound");
}

engine::AudioClipPtr BuildHitSound() {
    auto out = SynthBuffer::Seconds(0.3f);
    Thump(out, 0.0f, 200.0f, 70.0f, 0.02f, 0.06f, 1.0f);
    NoteArgs n;
    // Softer than full velocity so the thump stays in front of the rattle.
    n.velocity = 0.6f;
    n.seed = 4;
    voices::Snare(out, n);
    return FinishEffect(out, "hitSound");
}

}  // namespace game
