/*
 * Three looping tunes are rendered from text scores. MusicScore turns the text into notes and
 * chords timed in beats, Args converts these to seconds, and VoiceCache renders each distinct note
 * once and mixes copies into one bus per instrument. The buses are then balanced into a mix of the
 * same length, which FinishLoop turns into a clip. The Deferred functions give out clips whose
 * length comes from the Track alone and run the matching builder only when samples are wanted, so
 * a builder and its Deferred function must use the same Track.
 */
#include "audio/GameMusic.h"

#include <cmath>
#include <map>
#include <string_view>
#include <tuple>

#include "audio/MusicScore.h"
#include "audio/SoundInstruments.h"
#include "engine/audio/Synth.h"

namespace game {

using engine::MidiToFrequency;
using engine::SynthBuffer;

namespace {

// Music sits well under the effects so a merge or a lost piece is never masked.
constexpr float kMusicPeak = 0.35f;

// The tempo and form of one tune. Every bus and the deferred clip take their length from here, so
// changing `bars` also means changing the score text to match.
struct Track {
    float bpm;
    int beatsPerBar;
    int bars;
    float stepBeats = 0.5f;  // every line is written in eighth notes

    int StepsPerBar() const {
        // Gives 8 steps for a 4-beat bar and 6 for a 3-beat bar. Rounding rather than truncating
        // guards against a quotient just under a whole number.
        return static_cast<int>(std::lround(static_cast<float>(beatsPerBar) / stepBeats));
    }
    float Seconds(float beats) const { return beats * 60.0f / bpm; }
    float Beats() const { return static_cast<float>(beatsPerBar * bars); }
    int Frames() const {
        // The one place where the loop length becomes frames; the buses and the deferred clip
        // share it, so they agree exactly.
        return static_cast<int>(std::lround(Seconds(Beats()) * engine::AudioClip::kDefaultFrequency));
    }
    SynthBuffer NewBus() const { return SynthBuffer(Frames()); }
};

// Beats per minute, beats per bar, bars. The loops last about 34.9 s (64 beats), 19.2 s (48 beats)
// and 25.3 s (32 beats).
constexpr Track kNormalModeTrack{110.0f, 4, 16};
constexpr Track kHardModeTrack{150.0f, 3, 16};
constexpr Track kTrueEndingTrack{76.0f, 4, 8};

// The track's clip with its length known now and its samples made on first use.
engine::AudioClipPtr Deferred(const char* name, const Track& track, engine::AudioClipPtr (*build)()) {
    // Only the samples of the built clip are used; the name and length heard of outside are the
    // ones given here.
    return std::make_shared<engine::AudioClip>(name, engine::AudioClip::kDefaultFrequency, 1, track.Frames(),
                                               [build] { return build()->Int16Data(); });
}

// A small deterministic wobble in loudness so repeated notes do not sound machine-stamped.
class Humanizer {
public:
    explicit Humanizer(uint32_t seed) : noise_(seed) {}
    // Each call uses up one draw, so adding or removing a note shifts the wobble of all later ones
    // in the tune. A draw of 0.5 turns velocity 0.8 into 0.824.
    float operator()(float velocity) { return velocity * (1.0f + 0.06f * noise_.Next()); }
    uint32_t Seed() { return noise_.NextBits(); }

private:
    engine::SynthNoise noise_;
};

// Renders each distinct note once and mixes copies of it: a tune repeats its notes many
// times, and this is most of what keeps start-up quick.
class VoiceCache {
public:
    // `tail`: seconds the voice may sound after its gate closes.
    template <class F>
    void Play(SynthBuffer& bus, const NoteArgs& note, int kind, float tail, F&& render) {
        // The key is the voice kind, the pitch in hundredths of a hertz and the gate in
        // milliseconds. Velocity and start time are left out because they are applied while
        // mixing. The seed, the tail and the settings inside `render` are left out too, so within
        // one cache they must stay the same for a kind, or the first rendering is reused for all.
        auto key =
            std::make_tuple(kind, std::lround(note.frequency * 100.0f), std::lround(note.gate * 1000.0f));
        auto it = voices_.find(key);
        if (it == voices_.end()) {
            // The stored copy starts at 0, at full velocity and without wrapping, so that it fits
            // any later use. Wrapping here would fold the tail onto the note's own start.
            NoteArgs dry = note;
            dry.at = 0.0f;
            dry.velocity = 1.0f;
            dry.wrap = false;
            SynthBuffer voice = SynthBuffer::Seconds(note.gate + tail, bus.sampleRate());
            render(voice, dry);
            it = voices_.emplace(key, std::move(voice)).first;
        }
        // The note's own time, loudness and wrap come in here, on first use and on repeats alike.
        bus.Mix(it->second, bus.FrameAt(note.at), note.velocity, note.wrap);
    }

private:
    std::map<std::tuple<int, long, long>, SynthBuffer> voices_;
};

// Cache keys for the voices. Two sounds made by the same instrument function with different
// settings need separate kinds: kTimpani and kKick both come from voices::Kick.
enum Kind {
    kMarimba,
    kGlock,
    kMusicBox,
    kTheremin,
    kEPiano,
    kPad,
    kStrum,
    kPluckBass,
    kHarp,
    kSoftBass,
    kOrgan,
    kKick,
    kTimpani,
    kSnare,
    kHat,
    kShaker,
    kBlock
};

// Times come in as beats and leave as seconds: beat 1.5 at 110 bpm is 0.818 s. Struck sounds pass
// `beats` as 0, so their length is only the tail given to Play and repeats of a pitch share one
// rendering.
NoteArgs Args(const Track& track, float beat, float beats, float frequency, float velocity, uint32_t seed) {
    NoteArgs a;
    a.at = track.Seconds(beat);
    a.gate = track.Seconds(beats);
    a.frequency = frequency;
    a.velocity = velocity;
    // A note ringing past the end of the loop continues at its start, so the last bar flows into
    // the first when the tune repeats.
    a.wrap = true;
    a.seed = seed;
    return a;
}

// A drum line: one character per step, 'x' a hit, 'o' a soft hit, '.' nothing; '|' and
// spaces are only for reading. Calls hit(beat, velocity).
template <class F>
void Pattern(const Track& track, std::string_view text, float firstBeat, F&& hit) {
    int step = 0;
    for (char c : text) {
        // Separators are skipped before the step count, so they take no time; any other character,
        // '.' included, takes one step. "x...x.x." therefore hits on beats 0, 2 and 3 of its bar.
        if (c == '|' || c == ' ') continue;
        if (c == 'x') hit(firstBeat + static_cast<float>(step) * track.stepBeats, 1.0f);
        if (c == 'o') hit(firstBeat + static_cast<float>(step) * track.stepBeats, 0.55f);
        ++step;
    }
}

float BarBeat(const Track& track, int bar) {
    return static_cast<float>(bar * track.beatsPerBar);
}

// There is no fade-out, since it would be heard as a dip each time the loop comes round.
// Normalising last means the bus gains set only the balance, and `peak` alone sets the loudness.
engine::AudioClipPtr FinishLoop(SynthBuffer& mix, const char* name, float peak = kMusicPeak) {
    // Start on a zero crossing (a shift of a millisecond or two at most) so the loop's
    // first and last samples are both near silence.
    mix.StartAtZeroCrossing(0.003f);
    mix.Normalize(peak);
    return mix.ToClip(name);
}

}  // namespace

engine::AudioClipPtr BuildNormalModeMusic() {
    const Track& track = kNormalModeTrack;
    const int spb = track.StepsPerBar();
    // The number after each colon is a length in eighth-note steps, and each bar adds up to 8.
    // Melody and chords both fill the track's 16 bars.
    auto melody = MusicScore::Melody(
        "C5:1 E5:1 G5:2 E5:1 G5:1 A5:2 | G5:3 D5:1 B4:2 D5:2 | C5:1 E5:1 A5:2 G5:1 E5:1 C5:2 | F5:3 E5:1 "
        "D5:2 r:2 |"
        "C5:1 E5:1 G5:2 E5:1 G5:1 C6:2 | B5:2 A5:1 G5:1 D5:2 G5:2 | A5:2 F5:2 G5:1 F5:1 D5:2 | E5:1 D5:1 "
        "C5:4 r:2 |"
        "A5:2 A5:1 C6:1 A5:2 F5:2 | G5:2 G5:1 B5:1 D6:2 B5:2 | G5:1 E5:1 B4:2 E5:1 G5:1 B5:2 | A5:3 G5:1 "
        "E5:2 C5:2 |"
        "D5:1 F5:1 A5:2 G5:1 F5:1 D5:2 | B4:1 D5:1 G5:2 F5:1 D5:1 B4:2 | C5:2 E5:2 A5:2 G5:2 | F5:2 E5:1 "
        "D5:1 B4:2 D5:1 G4:1",
        track.stepBeats, spb);
    auto chords = MusicScore::Chords(
        "C:8 | G:8 | Am:8 | F:8 | C:8 | G:8 | F:4 G:4 | C:8 |"
        "F:8 | G:8 | Em:8 | Am:8 | Dm:8 | G:8 | C:4 Am:4 | Dm:4 G7:4",
        track.stepBeats, spb);

    Humanizer human(0xC0FFEEu);
    // Local to this build, so the same kind can have other settings in another tune; the plucked
    // bass does.
    VoiceCache cache;
    SynthBuffer lead = track.NewBus(), sparkle = track.NewBus(), strum = track.NewBus(),
                bass = track.NewBus(), drums = track.NewBus();

    for (const auto& n : melody) {
        // Beats 1 and 3 of the bar are stressed. The exact comparison is sound because note times
        // are multiples of half a beat, which floats hold exactly.
        float accent = std::fmod(n.beat, 2.0f) == 0.0f ? 1.0f : 0.85f;
        auto a = Args(track, n.beat, 0.0f, MidiToFrequency(static_cast<float>(n.midi)), human(accent), 0);
        cache.Play(lead, a, kMarimba, 1.8f, [](SynthBuffer& b, const NoteArgs& v) { voices::Marimba(b, v); });
        if (n.beat >= BarBeat(track, 8)) {  // the second half gains a glockenspiel an octave up
            a.frequency *= 2.0f;
            a.velocity = human(0.8f);
            cache.Play(sparkle, a, kGlock, 1.4f,
                       [](SynthBuffer& b, const NoteArgs& v) { voices::Bell(b, v, 2.0f, 0.35f); });
        }
    }
    // The delay is given in beats so that the repeats keep time with the tune: 0.75 beat is about
    // 0.41 s here.
    lead.Echo(track.Seconds(0.75f), 0.3f, 0.22f, true);

    for (const auto& c : chords) {
        // Off-beat strums, bright and short: the bounce of the tune.
        auto tones = c.Voicing(60);
        // A full-bar chord of 4 beats is strummed at 0.5, 1.5, 2.5 and 3.5; a half-bar one at 0.5
        // and 1.5.
        for (int beat = 0; static_cast<float>(beat) + 0.5f < c.beats; ++beat) {
            float b = static_cast<float>(beat) + 0.5f;
            for (size_t k = 0; k < tones.size(); ++k) {
                auto a = Args(track, c.beat + b, 0.28f, MidiToFrequency(static_cast<float>(tones[k])),
                              human(0.55f), 7);
                // Chord tones enter 7 ms apart, like fingers crossing strings. Only the start time
                // moves, so the cached voices are still shared.
                a.at += 0.007f * static_cast<float>(k);
                cache.Play(strum, a, kStrum, 0.1f,
                           [](SynthBuffer& o, const NoteArgs& v) { voices::Pluck(o, v, 0.65f, 0.994f); });
            }
        }
        // Root and fifth, bouncing.
        int root = c.Bass(40);
        // A fifth is seven semitones up, whatever the chord's quality.
        int fifth = root + 7;
        // Each bass note is two layers, a pluck for the attack and a soft tone at 60% for the
        // weight, sharing one start time and one loudness wobble.
        auto bassNote = [&](float at, float beats, int midi, float velocity) {
            auto a = Args(track, c.beat + at, beats, MidiToFrequency(static_cast<float>(midi)),
                          human(velocity), 3);
            cache.Play(bass, a, kPluckBass, 0.1f,
                       [](SynthBuffer& o, const NoteArgs& v) { voices::Pluck(o, v, 0.35f, 0.998f); });
            a.velocity *= 0.6f;
            cache.Play(bass, a, kSoftBass, 0.3f,
                       [](SynthBuffer& o, const NoteArgs& v) { voices::SoftBass(o, v); });
        };
        // The five-note figure runs to beat 3.5, so it needs a whole bar. A half-bar chord gets
        // two notes, or the figure would spill into the next chord.
        if (c.beats >= 4.0f) {
            bassNote(0.0f, 1.3f, root, 1.0f);
            bassNote(1.5f, 0.4f, root, 0.7f);
            bassNote(2.0f, 0.9f, fifth, 0.9f);
            bassNote(3.0f, 0.4f, root + 12, 0.7f);
            bassNote(3.5f, 0.4f, fifth, 0.7f);
        } else {
            bassNote(0.0f, 0.9f, root, 1.0f);
            bassNote(1.0f, 0.9f, fifth, 0.85f);
        }
    }

    for (int bar = 0; bar < track.bars; ++bar) {
        float at = BarBeat(track, bar);
        // True for bars 7 and 15, counted from 0: the snare adds a hit on the last eighth to lead
        // into the next phrase.
        bool fill = bar % 8 == 7;
        // Every fourth bar has an extra kick on beat 3, counted from 0.
        Pattern(track, bar % 4 == 3 ? "x...x.x." : "x...x...", at, [&](float beat, float v) {
            cache.Play(drums, Args(track, beat, 0.0f, 0.0f, human(v), 1), kKick, 0.65f,
                       [](SynthBuffer& o, const NoteArgs& n) { voices::Kick(o, n); });
        });
        Pattern(track, fill ? "..x...xx" : "..x...x.", at, [&](float beat, float v) {
            cache.Play(drums, Args(track, beat, 0.0f, 0.0f, human(v * 0.5f), 2), kSnare, 0.33f,
                       [](SynthBuffer& o, const NoteArgs& n) { voices::Snare(o, n); });
        });
        // Eighths alternating between full and soft, at about 0.22 and 0.12 before the wobble.
        Pattern(track, "xoxoxoxo", at, [&](float beat, float v) {
            cache.Play(drums, Args(track, beat, 0.0f, 0.0f, human(v * 0.22f), 5), kHat, 0.13f,
                       [](SynthBuffer& o, const NoteArgs& n) { voices::HiHat(o, n); });
        });
    }

    // Cached voices are rendered at full velocity, so the buses come out loud and are balanced
    // here. Strum and sparkle sit low because they stack on top of other parts.
    SynthBuffer mix = track.NewBus();
    mix.Mix(lead, 0, 0.9f);
    mix.Mix(sparkle, 0, 0.22f);
    mix.Mix(strum, 0, 0.32f);
    mix.Mix(bass, 0, 0.75f);
    mix.Mix(drums, 0, 0.7f);
    return FinishLoop(mix, "bgm");
}

engine::AudioClipPtr BuildHardModeMusic() {
    const Track& track = kHardModeTrack;
    const int spb = track.StepsPerBar();
    // Lengths are in eighths again, but a bar of three beats adds up to 6.
    auto melody = MusicScore::Melody(
        "A4:2 D5:2 F5:2 | E5:3 D5:1 C#5:2 | D5:2 A4:2 F4:2 | D5:2 B4:2 G4:2 |"
        "Bb4:2 D5:2 G5:2 | A5:3 G5:1 E5:1 C#5:1 | D5:2 F5:1 E5:1 D5:2 | C#5:2 E5:2 A4:2 |"
        "G5:2 Bb5:2 D6:2 | F5:3 E5:1 D5:2 | E5:2 G5:2 C#6:2 | D6:4 A5:2 |"
        "Bb5:2 A5:1 G5:1 F5:2 | A5:2 F5:2 D5:2 | E5:1 G5:1 Bb5:2 C#6:2 | A5:3 G5:1 E5:1 C#5:1",
        track.stepBeats, spb);
    auto chords = MusicScore::Chords(
        "Dm:6 | A/C#:6 | Dm/C:6 | G/B:6 | Gm/Bb:6 | A7:6 | Dm:6 | A7:6 |"
        "Gm:6 | Dm:6 | A7:6 | Dm:6 | Gm:6 | Dm/A:6 | Edim7:6 | A7:6",
        track.stepBeats, spb);

    Humanizer human(0xB00u);
    VoiceCache cache;
    SynthBuffer lead = track.NewBus(), box = track.NewBus(), organ = track.NewBus(), bass = track.NewBus(),
                perc = track.NewBus();

    // Bar 8, which is beat 24: the tune changes instrument here, so no melody note should be held
    // across it.
    const float half = BarBeat(track, 8);
    float previous = 0.0f;
    for (const auto& n : melody) {
        float f = MidiToFrequency(static_cast<float>(n.midi));
        if (n.beat < half) {
            // A music box, an octave up: the toy in the haunted attic.
            cache.Play(box, Args(track, n.beat, 0.0f, f * 2.0f, human(0.85f), 0), kMusicBox, 2.1f,
                       [](SynthBuffer& o, const NoteArgs& v) { voices::Bell(o, v, 4.0f, 0.5f); });
        } else {
            // The theremin takes over the tune, sliding from note to note.
            voices::Theremin(lead, Args(track, n.beat, n.beats * 0.92f, f, human(0.8f), 0), previous);
            previous = f;
        }
    }
    // One beat (0.4 s) for the music box and a beat and a half (0.6 s) for the theremin, so the
    // echoes stay in time with the waltz.
    box.Echo(track.Seconds(1.0f), 0.35f, 0.3f, true);
    lead.Echo(track.Seconds(1.5f), 0.3f, 0.25f, true);

    for (const auto& c : chords) {
        // Oom-pah-pah: a plucked bass on one, organ stabs on two and three.
        auto a = Args(track, c.beat, 0.8f, MidiToFrequency(static_cast<float>(c.Bass(38))), human(1.0f), 3);
        cache.Play(bass, a, kPluckBass, 0.1f,
                   [](SynthBuffer& o, const NoteArgs& v) { voices::Pluck(o, v, 0.4f, 0.993f); });
        // The pluck has already been mixed at its own velocity, so halving it here affects only
        // the soft layer.
        a.velocity *= 0.5f;
        cache.Play(bass, a, kSoftBass, 0.3f,
                   [](SynthBuffer& o, const NoteArgs& v) { voices::SoftBass(o, v); });
        // Assumes that each chord lasts a full bar of three beats, as all of them do above. A
        // shorter chord would have its stabs sounding over the next one.
        for (int beat = 1; beat < 3; ++beat) {
            float b = static_cast<float>(beat);
            for (int tone : c.Voicing(57)) {
                cache.Play(
                    organ,
                    Args(track, c.beat + b, 0.32f, MidiToFrequency(static_cast<float>(tone)), human(0.5f), 0),
                    kOrgan, 0.1f, [](SynthBuffer& o, const NoteArgs& v) { voices::Organ(o, v); });
            }
        }
    }

    for (int bar = 0; bar < track.bars; ++bar) {
        float at = BarBeat(track, bar);
        bool rattle = bar % 8 == 7;  // the skeletons rattle before each phrase comes round
        Pattern(track, "x.....", at, [&](float beat, float v) {
            cache.Play(perc, Args(track, beat, 0.0f, 0.0f, human(v * 0.7f), 1), kTimpani, 1.0f,
                       [](SynthBuffer& o, const NoteArgs& n) { voices::Kick(o, n, 0.28f); });
        });
        // Normally two knocks, on beats 1 and 2 counted from 0. In the rattle bars they fill the
        // eighths from beat 1 to 2.5, every other one soft.
        Pattern(track, rattle ? "..xoxo" : "..x.x.", at, [&](float beat, float v) {
            cache.Play(perc, Args(track, beat, 0.0f, 1150.0f, human(v * 0.22f), 4), kBlock, 0.13f,
                       [](SynthBuffer& o, const NoteArgs& n) { voices::WoodBlock(o, n); });
        });
    }

    SynthBuffer mix = track.NewBus();
    mix.Mix(box, 0, 0.5f);
    mix.Mix(lead, 0, 0.55f);
    // Each stab sounds several organ tones at once, so this bus is turned down much further than
    // the single-line parts.
    mix.Mix(organ, 0, 0.16f);
    mix.Mix(bass, 0, 0.8f);
    mix.Mix(perc, 0, 0.6f);
    return FinishLoop(mix, "hardModeBgm");
}

engine::AudioClipPtr BuildTrueEndingMusic() {
    const Track& track = kTrueEndingTrack;
    const int spb = track.StepsPerBar();
    auto melody = MusicScore::Melody(
        "A4:4 C5:2 F5:2 | E5:4 D5:2 C5:2 | D5:3 F5:1 A5:4 | G5:2 F5:2 D5:4 |"
        "C5:2 F5:2 A5:2 C6:2 | Bb5:3 A5:1 G5:4 | F5:2 G5:2 A5:2 D5:2 | F5:3 E5:1 G5:4",
        track.stepBeats, spb);
    auto chords = MusicScore::Chords("F:8 | C/E:8 | Dm:8 | Bb:8 | F/A:8 | C:8 | Bb:8 | Csus4:4 C:4",
                                     track.stepBeats, spb);

    Humanizer human(0x5EEDu);
    VoiceCache cache;
    SynthBuffer lead = track.NewBus(), pad = track.NewBus(), harp = track.NewBus(), bass = track.NewBus(),
                shaker = track.NewBus();

    for (const auto& n : melody) {
        // Here the gate is the written length, so one pitch held for two different lengths is
        // rendered twice.
        cache.Play(lead,
                   Args(track, n.beat, n.beats, MidiToFrequency(static_cast<float>(n.midi)), human(0.85f), 0),
                   kEPiano, 0.4f, [](SynthBuffer& o, const NoteArgs& v) { voices::ElectricPiano(o, v); });
    }
    lead.Echo(track.Seconds(0.75f), 0.35f, 0.28f, true);

    // Indexes into the chord tones, low to high and back, in eight steps. A half-bar chord plays
    // only the first four, so it just climbs.
    static constexpr int kArpeggio[] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (const auto& c : chords) {
        for (int tone : c.Voicing(53))
            cache.Play(
                pad, Args(track, c.beat, c.beats - 0.15f, MidiToFrequency(static_cast<float>(tone)), 0.8f, 0),
                kPad, 1.0f, [](SynthBuffer& o, const NoteArgs& v) { voices::Pad(o, v, 950.0f); });
        // A harp rolls through the chord in eighths.
        auto tones = c.Voicing(60);
        // Repeating the lowest two tones an octave up gives a triad the five tones that the
        // pattern reaches. This reads tones[0] and tones[1], so a voicing needs at least two.
        tones.push_back(tones[0] + 12);
        tones.push_back(tones[1] + 12);
        int steps = static_cast<int>(c.beats / track.stepBeats);
        for (int s = 0; s < steps; ++s) {
            // With five or more tones the remainder changes nothing; it keeps the index in range
            // for a smaller chord.
            int tone = tones[static_cast<size_t>(kArpeggio[s % 8]) % tones.size()];
            // Each note is held 0.9 beat while the next comes after 0.5, so neighbours ring into
            // each other. Notes on the beat are louder than those between.
            auto a = Args(track, c.beat + static_cast<float>(s) * track.stepBeats, 0.9f,
                          MidiToFrequency(static_cast<float>(tone)), human(s % 2 ? 0.6f : 0.8f), 9);
            cache.Play(harp, a, kHarp, 0.1f,
                       [](SynthBuffer& o, const NoteArgs& v) { voices::Pluck(o, v, 0.7f, 0.997f); });
        }
        int root = c.Bass(41);
        // The root on the first beat, then the fifth two beats later and softer. A two-beat chord
        // gets the root only.
        for (int beat = 0; static_cast<float>(beat) < c.beats; beat += 2) {
            float b = static_cast<float>(beat);
            int note = beat == 0 ? root : root + 7;
            cache.Play(bass,
                       Args(track, c.beat + b, 1.8f, MidiToFrequency(static_cast<float>(note)),
                            human(beat == 0 ? 1.0f : 0.8f), 0),
                       kSoftBass, 0.3f, [](SynthBuffer& o, const NoteArgs& v) { voices::SoftBass(o, v); });
        }
    }
    // The shaker waits for the second half (bar 4 counted from 0) and plays only between the
    // beats: 0.5, 1.5, 2.5 and 3.5.
    for (int bar = 4; bar < track.bars; ++bar) {
        Pattern(track, ".x.x.x.x", BarBeat(track, bar), [&](float beat, float v) {
            cache.Play(shaker, Args(track, beat, 0.0f, 0.0f, human(v), 6), kShaker, 0.13f,
                       [](SynthBuffer& o, const NoteArgs& n) { voices::Shaker(o, n); });
        });
    }

    SynthBuffer mix = track.NewBus();
    mix.Mix(lead, 0, 0.8f);
    mix.Mix(pad, 0, 0.16f);
    mix.Mix(harp, 0, 0.22f);
    mix.Mix(bass, 0, 0.5f);
    mix.Mix(shaker, 0, 0.05f);
    // The peak comes to about 0.30 instead of 0.35.
    return FinishLoop(mix, "trueEndBgm", kMusicPeak * 0.85f);  // the gentlest of the three
}

// The name, track and builder belong together: the clip announces this track's length before the
// builder has run, and the builder must deliver that many samples.
engine::AudioClipPtr DeferredNormalModeMusic() { return Deferred("bgm", kNormalModeTrack, BuildNormalModeMusic); }
engine::AudioClipPtr DeferredHardModeMusic() {
    return Deferred("hardModeBgm", kHardModeTrack, BuildHardModeMusic);
}
engine::AudioClipPtr DeferredTrueEndingMusic() {
    return Deferred("trueEndBgm", kTrueEndingTrack, BuildTrueEndingMusic);
}

}  // namespace game
