/*
 * Turns note names into MIDI numbers and MIDI numbers into frequencies; both functions are
 * stateless, and a parsed name can feed the frequency conversion directly.
 */
#include "engine/audio/Synth.h"

#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"

namespace engine {

float MidiToFrequency(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

int MidiNoteFromName(std::string_view name) {
    auto bad = [&] { return ArgumentException("Not a note name: \"" + std::string(name) + "\".", "name"); };
    if (name.size() < 2) throw bad();
    // Indexed from A although octaves turn over at C, so A and B hold 9 and 11: "Bb5" gives 11 - 1
    // + 6 * 12 = 82.
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    char letter = name[0];
    if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') throw bad();
    int note = kSemitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++note;
        ++i;
    } else if (name[i] == 'b') {
        --note;
        ++i;
    }
    if (i >= name.size()) throw bad();
    bool negative = name[i] == '-';
    if (negative) ++i;
    if (i >= name.size()) throw bad();
    int octave = 0;
    for (; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') throw bad();
        octave = octave * 10 + (name[i] - '0');
        // Tested after each digit, so a long run of digits throws before the int can overflow.
        if (octave > 9) throw bad();
    }
    if (negative) octave = -octave;
    return (octave + 1) * 12 + note;
}

}  // namespace engine
