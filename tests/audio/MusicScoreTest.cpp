/*
 * Checks how score text becomes timed notes and chords, and that misshapen lines throw. The number
 * after a colon counts steps, the second argument is the beats in a step and the third the steps
 * in a bar.
 */
#include <gtest/gtest.h>

#include "audio/MusicScore.h"
#include "engine/core/Exceptions.h"

using game::MusicScore;

TEST(audio_music_score, MelodiesPlaceNotesAndRests) {
    // At half a beat a step, C4 fills beat 0 to 1, the rest moves on to 1.5 without leaving a
    // note, and the bar line takes no time.
    auto notes = MusicScore::Melody("C4:2 r:1 E4:1 | G4:4", 0.5f, 4);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].midi, 60);
    EXPECT_FLOAT_EQ(notes[0].beat, 0.0f);
    EXPECT_FLOAT_EQ(notes[0].beats, 1.0f);
    EXPECT_EQ(notes[1].midi, 64);
    EXPECT_FLOAT_EQ(notes[1].beat, 1.5f);
    EXPECT_FLOAT_EQ(notes[2].beat, 2.0f);
    EXPECT_FLOAT_EQ(notes[2].beats, 2.0f);
    EXPECT_FLOAT_EQ(MusicScore::LengthInBeats("C4:2 r:1 E4:1 | G4:4", 0.5f), 4.0f);
}

TEST(audio_music_score, ChordsAndTheirVoicings) {
    struct Case {
        const char* chord;
        int lowest;
        std::vector<int> voicing;
        int bass;
    };
    // A voicing holds the chord's notes within the octave from the lowest pitch up: Am from 60
    // gives 60, 64, 69, with its root 69 as bass. A slash names another bass, so G7/B gives 59.
    for (const Case& c : {Case{"C:4", 60, {60, 64, 67}, 60}, Case{"Am:4", 60, {60, 64, 69}, 69},
                          Case{"G7/B:4", 55, {55, 59, 62, 65}, 59}, Case{"Edim7:4", 60, {61, 64, 67, 70}, 64},
                          Case{"Bb:4", 53, {53, 58, 62}, 58}, Case{"Csus4:4", 60, {60, 65, 67}, 60}}) {
        SCOPED_TRACE(c.chord);
        auto chords = MusicScore::Chords(c.chord, 1.0f, 4);
        ASSERT_EQ(chords.size(), 1u);
        EXPECT_EQ(chords[0].Voicing(c.lowest), c.voicing);
        EXPECT_EQ(chords[0].Bass(c.lowest), c.bass);
    }
}

TEST(audio_music_score, MisshapenLinesAreRejected) {
    for (const char* bad :
         {"C4:2 E4:1 | G4:4", "C4:4 | G4:3", "C4 E4:3", "C4:0 E4:4", "X4:4", "| C4:4", "C4:x"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(MusicScore::Melody(bad, 0.5f, 4), engine::FormatException);
    }
    for (const char* bad : {"Cq:4", "H:4", "C/Q:4", "C:3"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(MusicScore::Chords(bad, 0.5f, 4), engine::FormatException);
    }
}
