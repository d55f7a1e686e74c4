/*
 * Turns the text of a melody or chord line into timed notes and chords. Each public parser first
 * has Tokens split the line, then CheckBars reject any bar of the wrong length, and only then
 * walks the tokens with a running step count that becomes start times in beats. Errors go through
 * Fail, which throws, so a caller gets a complete result or none. Nothing is kept between calls.
 */
#include "audio/MusicScore.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/audio/Synth.h"
#include "engine/core/Exceptions.h"

namespace game {

namespace {

// The symbol is a view into the caller's text, not a copy, so a token must not outlive that text.
struct Token {
    std::string_view symbol;
    int steps;
    bool barEnd;
};

// Marked noreturn so that callers such as Quality may end on it without returning a value.
[[noreturn]] void Fail(std::string_view what, std::string_view text) {
    throw engine::FormatException(std::string(what) + " in \"" + std::string(text) + "\".", "text");
}

// Splits a line into symbol:steps tokens, marking the last token of each bar.
std::vector<Token> Tokens(std::string_view text) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\n' || c == '\t') {
            ++i;
            continue;
        }
        if (c == '|') {
            if (tokens.empty()) Fail("Empty bar", text);
            // The bar mark is stored on the token before it, so spaces or line breaks around '|'
            // make no difference.
            tokens.back().barEnd = true;
            ++i;
            continue;
        }
        // Stopping at '|' as well as at white space lets a bar line touch its neighbours, as in
        // "E5:1|F5:1".
        size_t end = text.find_first_of(" \n\t|", i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(i, end - i);
        size_t colon = word.rfind(':');
        if (colon == std::string_view::npos || colon == 0) Fail("Missing length", word);
        int steps = 0;
        auto lengthText = word.substr(colon + 1);
        auto [ptr, ec] = std::from_chars(lengthText.data(), lengthText.data() + lengthText.size(), steps);
        // The number must fill the whole rest of the word: "C5:2x" stops early, "C5:" has no
        // digits, and zero or negative lengths are refused too.
        if (ec != std::errc() || ptr != lengthText.data() + lengthText.size() || steps <= 0)
            Fail("Bad length", word);
        tokens.push_back(Token{word.substr(0, colon), steps, false});
        i = end;
    }
    // Closes the last bar when the text has no final '|'. Without this CheckBars would never
    // compare that bar's sum.
    if (!tokens.empty()) tokens.back().barEnd = true;
    return tokens;
}

void CheckBars(const std::vector<Token>& tokens, int stepsPerBar, std::string_view text) {
    int inBar = 0;
    for (const Token& t : tokens) {
        inBar += t.steps;
        if (t.barEnd) {
            if (inBar != stepsPerBar) Fail("A bar of " + std::to_string(inBar) + " steps", text);
            inBar = 0;
        }
    }
}

// Reads a root letter and an optional accidental, and reports through `used` how many characters
// it took. For "Bb7" that is 2, leaving "7" for Quality.
int PitchClass(std::string_view name, size_t& used, std::string_view text) {
    static constexpr int kClass[] = {9, 11, 0, 2, 4, 5, 7};
    if (name.empty() || name[0] < 'A' || name[0] > 'G') Fail("Bad chord root", text);
    int pc = kClass[name[0] - 'A'];
    used = 1;
    if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) {
        pc += name[1] == '#' ? 1 : -1;
        used = 2;
    }
    // Keeps the result in 0..11 at the octave's edges: Cb is -1 and becomes 11, B# is 12 and
    // becomes 0.
    return (pc + 12) % 12;
}

std::vector<int> Quality(std::string_view q, std::string_view text) {
    if (q.empty()) return {0, 4, 7};
    if (q == "m") return {0, 3, 7};
    if (q == "7") return {0, 4, 7, 10};
    if (q == "m7") return {0, 3, 7, 10};
    if (q == "maj7") return {0, 4, 7, 11};
    if (q == "dim") return {0, 3, 6};
    if (q == "dim7") return {0, 3, 6, 9};
    if (q == "sus4") return {0, 5, 7};
    Fail("Unknown chord quality", text);
}

}  // namespace

std::vector<int> MusicScore::Chord::Voicing(int lowest) const {
    std::vector<int> notes;
    for (int interval : intervals) {
        int pc = (rootClass + interval) % 12;
        // The remainder is taken twice because pc - lowest is usually negative, and C++ keeps the
        // sign. G7 from 60 gives 67, 71, 62 and 65, which is why the notes are sorted afterwards.
        int n = lowest + ((pc - lowest) % 12 + 12) % 12;
        notes.push_back(n);
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

int MusicScore::Chord::Bass(int lowest) const {
    return lowest + ((bassClass - lowest) % 12 + 12) % 12;
}

std::vector<MusicScore::Note> MusicScore::Melody(std::string_view text, float stepBeats, int stepsPerBar) {
    auto tokens = Tokens(text);
    CheckBars(tokens, stepsPerBar, text);
    std::vector<Note> notes;
    int step = 0;
    for (const Token& t : tokens) {
        if (t.symbol != "r") {
            int midi = 0;
            try {
                midi = engine::MidiNoteFromName(t.symbol);
            } catch (const engine::ArgumentException&) {
                Fail("Bad note", t.symbol);
            }
            notes.push_back(
                Note{static_cast<float>(step) * stepBeats, static_cast<float>(t.steps) * stepBeats, midi});
        }
        // Rests advance the time as well. With half-beat steps, "C5:2 r:1 E5:1" puts E5 at beat
        // 1.5.
        step += t.steps;
    }
    return notes;
}

// With half-beat steps, "Am:4 G7/B:4" gives a second chord at beat 2, two beats long, with root 7
// and bass 11. There is no rest here: "r" fails as a chord root.
std::vector<MusicScore::Chord> MusicScore::Chords(std::string_view text, float stepBeats, int stepsPerBar) {
    auto tokens = Tokens(text);
    CheckBars(tokens, stepsPerBar, text);
    std::vector<Chord> chords;
    int step = 0;
    for (const Token& t : tokens) {
        std::string_view name = t.symbol;
        std::string_view bass;
        if (size_t slash = name.find('/'); slash != std::string_view::npos) {
            bass = name.substr(slash + 1);
            name = name.substr(0, slash);
        }
        size_t used = 0;
        Chord c;
        c.beat = static_cast<float>(step) * stepBeats;
        c.beats = static_cast<float>(t.steps) * stepBeats;
        c.rootClass = PitchClass(name, used, text);
        c.intervals = Quality(name.substr(used), text);
        c.bassClass = c.rootClass;
        if (!bass.empty()) {
            size_t bassUsed = 0;
            c.bassClass = PitchClass(bass, bassUsed, text);
            // Only a plain note may follow the slash, so "C/Em" is rejected.
            if (bassUsed != bass.size()) Fail("Bad bass note", text);
        }
        chords.push_back(std::move(c));
        step += t.steps;
    }
    return chords;
}

// Sums the lengths, rests included, without checking the bars.
float MusicScore::LengthInBeats(std::string_view text, float stepBeats) {
    int steps = 0;
    for (const Token& t : Tokens(text)) steps += t.steps;
    return static_cast<float>(steps) * stepBeats;
}

}  // namespace game
