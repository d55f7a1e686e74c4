#pragma once
// The voices the game's music and effects are played with. Each adds one note into a
// buffer at `at` seconds; `wrap` carries a tail past the end round to the start (loops).
// `gate` is how long the note is held; struck voices ring on after it.
#include <cstdint>

#include "engine/audio/SynthBuffer.h"

namespace game {

struct NoteArgs {
    float at = 0.0f;
    float gate = 0.25f;
    float frequency = 440.0f;
    float velocity = 1.0f;
    bool wrap = false;
    uint32_t seed = 1;
};

namespace voices {

void Marimba(engine::SynthBuffer& out, const NoteArgs& n);
// Bright struck metal; `ratio` picks the overtone colour (2: glockenspiel, 3.5: bell, 5: music box).
void Bell(engine::SynthBuffer& out, const NoteArgs& n, float ratio = 3.5f, float ring = 0.6f);
void ElectricPiano(engine::SynthBuffer& out, const NoteArgs& n);
void Pluck(engine::SynthBuffer& out, const NoteArgs& n, float brightness = 0.5f, float sustain = 0.996f);
void Pad(engine::SynthBuffer& out, const NoteArgs& n, float cutoff = 1100.0f);
void Organ(engine::SynthBuffer& out, const NoteArgs& n);
// A gliding, wavering sine; slides in from `fromFrequency` (0: no slide).
void Theremin(engine::SynthBuffer& out, const NoteArgs& n, float fromFrequency);
void SoftBass(engine::SynthBuffer& out, const NoteArgs& n);

void Kick(engine::SynthBuffer& out, const NoteArgs& n, float decay = 0.18f);
void Snare(engine::SynthBuffer& out, const NoteArgs& n);
void HiHat(engine::SynthBuffer& out, const NoteArgs& n, float decay = 0.025f);
void Shaker(engine::SynthBuffer& out, const NoteArgs& n);
void WoodBlock(engine::SynthBuffer& out, const NoteArgs& n);

}  // namespace voices
}  // namespace game
