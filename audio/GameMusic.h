#pragma once
// The three looping music tracks. Each renders whole bars and wraps every tail round to
// the start, so the loop point is inaudible.
#include "engine/audio/AudioClip.h"

namespace game {

// Normal mode: cheerful, C major, 110 BPM.
engine::AudioClipPtr BuildNormalModeMusic();
// Hard mode: a spooky waltz in D minor.
engine::AudioClipPtr BuildHardModeMusic();
// The true-ending mission: warm and gentle, F major.
engine::AudioClipPtr BuildTrueEndingMusic();

// The same tracks as deferred clips: their length at once, their samples (the same as the
// builders above give) made on first use.
engine::AudioClipPtr DeferredNormalModeMusic();
engine::AudioClipPtr DeferredHardModeMusic();
engine::AudioClipPtr DeferredTrueEndingMusic();

}  // namespace game
