/*
 * Checks the synthesis building blocks by measuring the sound they make rather than comparing
 * stored samples. Small helpers count sign changes, take the RMS level and render a sine; the
 * tests use them to judge pitch, filter attenuation and decay. The buffer tests place known values
 * and follow them through mixing, echo, scaling, conversion and rotation. Generators, filters and
 * strings carry state from sample to sample, so each measurement starts with a new one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/core/Exceptions.h"

using namespace engine;

namespace {
constexpr int kRate = 44100;

// Zero counts as positive, so a sample of exactly 0 between a negative and a positive one adds one
// crossing, not two.
int ZeroCrossings(const std::vector<float>& x) {
    int n = 0;
    for (size_t i = 1; i < x.size(); ++i)
        if ((x[i - 1] < 0.0f) != (x[i] < 0.0f)) ++n;
    return n;
}

// The start index must lie below the size, since the sum is divided by the number of samples left.
// Summing in double keeps rounding small over long buffers.
float Rms(const std::vector<float>& x, size_t from = 0) {
    double s = 0;
    for (size_t i = from; i < x.size(); ++i) s += static_cast<double>(x[i]) * x[i];
    return static_cast<float>(std::sqrt(s / static_cast<double>(x.size() - from)));
}

std::vector<float> Tone(float hz, int frames) {
    SynthOscillator osc(SynthWaveform::Sine);
    // No sample rate is given here, so the pitch is right only while the oscillator's default rate
    // equals kRate.
    osc.SetFrequency(hz);
    std::vector<float> x(static_cast<size_t>(frames));
    for (float& v : x) v = osc.Next();
    return x;
}
}  // namespace

TEST(audio_synth, NoteNumbersAndFrequencies) {
    struct Case {
        const char* name;
        int midi;
        float hz;
    };
    // Octaves start at C and C-1 is 0, so Bb5 is (5 + 1) * 12 + 10 = 82. B9 gives 131, so names
    // may go past the MIDI limit of 127.
    for (Case c : {Case{"A4", 69, 440.0f}, Case{"C4", 60, 261.626f}, Case{"c4", 60, 261.626f},
                   Case{"F#3", 54, 184.997f}, Case{"Bb5", 82, 932.328f}, Case{"C-1", 0, 8.176f},
                   Case{"B9", 131, 15804.27f}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MidiNoteFromName(c.name), c.midi);
        EXPECT_NEAR(MidiToFrequency(static_cast<float>(c.midi)), c.hz, c.hz * 1e-4f);
    }
    // Every name needs a letter from A to G, an octave and nothing after it; C10 shows that octave
    // 10 is refused although B9 is accepted.
    for (const char* bad : {"", "H4", "C", "C#", "C4x", "Cb", "C10", "4C"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(MidiNoteFromName(bad), ArgumentException);
    }
}

TEST(audio_synth, OscillatorsKeepTheirPitchAndRange) {
    for (SynthWaveform w :
         {SynthWaveform::Sine, SynthWaveform::Square, SynthWaveform::Triangle, SynthWaveform::Saw}) {
        SCOPED_TRACE(static_cast<int>(w));
        SynthOscillator osc(w);
        osc.SetFrequency(441.0f);
        osc.SetPhase(0.13f);  // off the waveform's own zero crossings
        std::vector<float> x(kRate);
        float peak = 0.0f;
        for (float& v : x) {
            v = osc.Next();
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_NEAR(ZeroCrossings(x), 882, 2);  // two per cycle
        EXPECT_GT(peak, 0.9f);
        EXPECT_LT(peak, 1.1f);  // band-limited edges overshoot only a little
    }
}

TEST(audio_synth, NoiseIsRepeatableAndCentred) {
    SynthNoise a(42), b(42), c(43);
    double sum = 0.0;
    bool differs = false;
    for (int i = 0; i < 100000; ++i) {
        float va = a.Next();
        EXPECT_EQ(va, b.Next());
        // The compound assignment does not short-circuit, so c advances on every pass and stays in
        // step with the other two.
        differs |= va != c.Next();
        ASSERT_GE(va, -1.0f);
        ASSERT_LT(va, 1.0f);
        sum += va;
    }
    EXPECT_TRUE(differs);
    EXPECT_NEAR(sum / 100000.0, 0.0, 0.01);
}

TEST(audio_synth, EnvelopeStagesAndARelease) {
    // Attack, decay, sustain level and release. With a gate of 1.0 the level peaks at 0.1, settles
    // at 0.5 from 0.3 on, and reaches zero at 1.0 + 0.4 = 1.4.
    SynthEnvelope env{0.1f, 0.2f, 0.5f, 0.4f};
    struct Case {
        float t, gate, level;
    };
    for (Case c :
         {Case{-0.1f, 1.0f, 0.0f}, Case{0.05f, 1.0f, 0.5f}, Case{0.1f, 1.0f, 1.0f}, Case{0.3f, 1.0f, 0.5f},
          Case{0.9f, 1.0f, 0.5f}, Case{1.4f, 1.0f, 0.0f}, Case{2.0f, 1.0f, 0.0f}, Case{0.45f, 0.05f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << " gate " << c.gate);
        EXPECT_NEAR(env.At(c.t, c.gate), c.level, 1e-4f);
    }
    // Decay and release fall without steps.
    for (float gate : {0.05f, 0.15f, 1.0f}) {
        float previous = env.At(0.0f, gate);
        for (int i = 0; i < 3000; ++i) {
            float t = static_cast<float>(i) * 0.0005f;
            float v = env.At(t, gate);
            ASSERT_LT(std::fabs(v - previous), 0.02f) << "gate " << gate << " t " << t;
            previous = v;
        }
    }
    EXPECT_FLOAT_EQ(env.Duration(1.0f), 1.4f);
}

TEST(audio_synth, FiltersPassTheirBandAndCutTheRest) {
    struct Case {
        SynthFilterMode mode;
        float cutoff, resonance;
        float passHz, stopHz;
    };
    // The band-pass appears twice with the same settings to test a stop tone above the band and
    // one below it.
    for (Case c : {Case{SynthFilterMode::LowPass, 1000.0f, 0.0f, 100.0f, 10000.0f},
                   Case{SynthFilterMode::HighPass, 2000.0f, 0.0f, 12000.0f, 150.0f},
                   Case{SynthFilterMode::BandPass, 1000.0f, 0.7f, 1000.0f, 12000.0f},
                   Case{SynthFilterMode::BandPass, 1000.0f, 0.7f, 1000.0f, 80.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto through = [&](float hz) {
            SynthFilter f(c.mode, static_cast<float>(kRate), c.cutoff, c.resonance);
            auto x = Tone(hz, kRate / 4);
            for (float& v : x) v = f.Process(v);
            // Only the second half is measured, so the filter's start-up transient does not count
            // as leakage.
            return Rms(x, x.size() / 2);
        };
        float pass = through(c.passHz), stop = through(c.stopHz);
        // A full-scale sine has an RMS of about 0.707, so the pass tone may lose some level, while
        // the stop tone must be at least 20 dB below it.
        EXPECT_GT(pass, 0.3f);
        EXPECT_LT(stop, pass * 0.1f);
    }
    SynthLowPass smooth(500.0f);
    auto x = Tone(8000.0f, kRate / 4);
    for (float& v : x) v = smooth.Process(v);
    EXPECT_LT(Rms(x, x.size() / 2), 0.05f);
}

TEST(audio_synth, APluckedStringIsInTuneAndDiesAway) {
    for (float hz : {110.0f, 261.6f, 880.0f, 1760.0f}) {
        SCOPED_TRACE(hz);
        SynthPluck string(hz, static_cast<float>(kRate), 0.5f, 0.996f);
        std::vector<float> x(kRate);
        for (float& v : x) v = string.Next();
        // The period is the lag of strongest self-similarity near the expected one, refined
        // between samples by a parabola through its neighbours.
        size_t from = kRate / 10, span = 8192;
        auto similarity = [&](int lag) {
            double s = 0;
            for (size_t i = from; i < from + span; ++i)
                s += static_cast<double>(x[i]) * x[i + static_cast<size_t>(lag)];
            return s;
        };
        // At 1760 Hz the period is about 25.06 samples. One whole sample is a 4% error, far above
        // the 0.3% allowed, hence the refinement between samples.
        int expected = static_cast<int>(std::lround(kRate / hz));
        int bestLag = 0;
        double best = -1e300;
        // Staying within a quarter of the expected lag keeps out double the period, which would
        // match almost as well and read an octave low.
        for (int lag = expected * 3 / 4; lag <= expected * 5 / 4; ++lag) {
            double s = similarity(lag);
            if (s > best) {
                best = s;
                bestLag = lag;
            }
        }
        double before = similarity(bestLag - 1), after = similarity(bestLag + 1);
        // Vertex of the parabola through three points: equal neighbours give no shift, and a
        // stronger later neighbour moves the period up.
        double period = bestLag + 0.5 * (before - after) / (before - 2 * best + after);
        EXPECT_NEAR(kRate / period, hz, hz * 0.003);
        std::vector<float> head(x.begin(), x.begin() + kRate / 10), tail(x.end() - kRate / 10, x.end());
        EXPECT_LT(Rms(tail), Rms(head) * 0.5f);
    }
}

TEST(audio_synth, BufferMixingWrapsTailsRoundALoop) {
    SynthBuffer loop(100);
    SynthBuffer note(30);
    for (int i = 0; i < 30; ++i) note[i] = 1.0f;
    loop.Mix(note, 80, 0.5f, true);  // rings 10 frames past the end
    EXPECT_FLOAT_EQ(loop[79], 0.0f);
    EXPECT_FLOAT_EQ(loop[80], 0.5f);
    EXPECT_FLOAT_EQ(loop[99], 0.5f);
    EXPECT_FLOAT_EQ(loop[0], 0.5f);
    EXPECT_FLOAT_EQ(loop[9], 0.5f);
    EXPECT_FLOAT_EQ(loop[10], 0.0f);

    SynthBuffer clipped(100);
    clipped.Mix(note, 80, 1.0f, false);
    // Starting at -20 drops the first 20 frames, so only the last 10 land, on 0 to 9. Had the
    // previous mix wrapped, frame 0 would hold 2.
    clipped.Mix(note, -20, 1.0f, false);
    EXPECT_FLOAT_EQ(clipped[0], 1.0f);
    EXPECT_FLOAT_EQ(clipped[10], 0.0f);
    EXPECT_FLOAT_EQ(clipped[99], 1.0f);
}

TEST(audio_synth, EchoesCircleRoundALoop) {
    SynthBuffer loop(1000, 1000);  // 1 ms per frame
    loop[900] = 1.0f;
    loop.Echo(0.2f, 0.5f, 1.0f, true);
    // Repeats land on 100, 300, 500, 700, 900 and keep circling: each spot gathers every
    // fifth repeat, so each is its first repeat times 1 / (1 - 0.5^5).
    const float circling = 1.0f / (1.0f - std::pow(0.5f, 5.0f));
    EXPECT_NEAR(loop[100], 1.0f * circling, 1e-4f);
    EXPECT_NEAR(loop[300], 0.5f * circling, 1e-4f);
    EXPECT_NEAR(loop[500], 0.25f * circling, 1e-4f);
    EXPECT_NEAR(loop[700], 0.125f * circling, 1e-4f);
    // The original impulse stays in place and the fifth repeat, at 0.5^4, is added to it.
    EXPECT_NEAR(loop[900], 1.0f + 0.0625f * circling, 1e-4f);
    EXPECT_FLOAT_EQ(loop[200], 0.0f);

    SynthBuffer once(1000, 1000);
    once[900] = 1.0f;
    // Without wrapping, the first repeat would fall on frame 1100, past the end, and is dropped.
    once.Echo(0.2f, 0.5f, 1.0f, false);
    EXPECT_FLOAT_EQ(once[100], 0.0f);
}

TEST(audio_synth, LevelsAndClips) {
    SynthBuffer b(4);
    b[0] = 0.5f;
    b[1] = -2.0f;
    b[2] = 1.0f;
    EXPECT_FLOAT_EQ(b.Peak(), 2.0f);
    auto loud = b.ToClip("loud");
    // Samples are clamped to -1..1 and scaled by 32767 with rounding: 0.5 gives 16383.5, hence
    // 16384, and -2 gives -32767.
    EXPECT_EQ(loud->Int16Data(), (std::vector<int16_t>{16384, -32767, 32767, 0}));
    b.Normalize(0.5f);
    EXPECT_FLOAT_EQ(b.Peak(), 0.5f);
    // The gain is 0.5 / 2.0 = 0.25, which also shows that ToClip left the buffer itself unclamped.
    EXPECT_FLOAT_EQ(b[0], 0.125f);
    SynthBuffer silent(10);
    // Silence has no peak to divide by and must stay at zero.
    silent.Normalize(0.5f);
    EXPECT_FLOAT_EQ(silent.Peak(), 0.0f);
}

TEST(audio_synth, LoopsCanBeTurnedToStartOnAZeroCrossing) {
    // A cycle is 200 frames, so the 37.5 frame offset starts the wave near 0.92. The half frame
    // puts crossings between samples, where the nearest value is about 0.016; hence the 0.02 limit
    // below.
    SynthBuffer b(1000, 1000);
    for (int i = 0; i < 1000; ++i)
        b[i] = std::sin(6.2831853f * 5.0f * (static_cast<float>(i) + 37.5f) / 1000.0f);
    std::vector<float> before = b.data();
    int turned = b.StartAtZeroCrossing(0.1f);
    EXPECT_NE(turned, 0);
    EXPECT_LT(std::fabs(b[0]), 0.02f);
    EXPECT_LT(std::fabs(b[999]), 0.02f);
    // The turn may be negative, so the remainder is made positive: with -38, frame 0 comes from
    // 962.
    for (int i = 0; i < 1000; ++i)
        ASSERT_FLOAT_EQ(b[i], before[static_cast<size_t>(((i + turned) % 1000 + 1000) % 1000)]);
}
