#pragma once
// The synthesis kit: oscillators, noise, envelopes, filters, plucked strings and the buffer
// they are mixed into, plus note arithmetic.
#include <string_view>

#include "engine/audio/SynthBuffer.h"
#include "engine/audio/SynthDecay.h"
#include "engine/audio/SynthEnvelope.h"
#include "engine/audio/SynthFilter.h"
#include "engine/audio/SynthLowPass.h"
#include "engine/audio/SynthNoise.h"
#include "engine/audio/SynthOscillator.h"
#include "engine/audio/SynthPluck.h"

namespace engine {

// Equal temperament, A4 (MIDI 69) = 440 Hz; fractional notes bend between semitones.
float MidiToFrequency(float note);
// "C4" = 60, "F#3" = 54, "Bb5" = 82; throws engine::ArgumentException on anything else.
int MidiNoteFromName(std::string_view name);

}  // namespace engine
