#pragma once
// The game's music written as text: melodies as note names with lengths, harmony as chord
// names with lengths, bars separated by '|'. A bar whose lengths do not add up is rejected,
// so a typo in a tune fails at start-up and in the tests, not as a limping loop.
#include <string_view>
#include <vector>

namespace game {

class MusicScore {
public:
    struct Note {
        float beat;   // start, in beats from the top of the loop
        float beats;  // length
        int midi;
    };
    struct Chord {
        float beat;
        float beats;
        int rootClass;               // pitch class 0..11 (C = 0)
        int bassClass;               // pitch class of the bass (the root unless a slash chord)
        std::vector<int> intervals;  // semitones above the root, ascending, starting at 0

        // The chord's tones from `lowest` upward, one of each (the first at or above it).
        std::vector<int> Voicing(int lowest) const;
        // The bass note at or above `lowest` and below `lowest` + 12.
        int Bass(int lowest) const;
    };

    // "C5:2 E5:1 r:1 | ..." — `r` rests; lengths count steps of `stepBeats` beats.
    static std::vector<Note> Melody(std::string_view text, float stepBeats, int stepsPerBar);
    // "C:8 | Am:4 G7/B:4 | ..." — qualities: major, m, 7, m7, maj7, dim, dim7, sus4.
    static std::vector<Chord> Chords(std::string_view text, float stepBeats, int stepsPerBar);
    // Beats spanned by a score line (sum of the lengths).
    static float LengthInBeats(std::string_view text, float stepBeats);
};

}  // namespace game
