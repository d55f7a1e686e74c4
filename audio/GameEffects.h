#pragma once
// The game's sound effects, each synthesized from scratch.
#include "engine/audio/AudioClip.h"

namespace game {

engine::AudioClipPtr BuildDropSound();         // a piece is let go: soft thud and pop
engine::AudioClipPtr BuildMergeSound();        // two pieces merge: bubbly rising blips
engine::AudioClipPtr BuildHeartGainSound();    // a merge that pays hearts: sparkly arpeggio
engine::AudioClipPtr BuildBlockOutSound();     // a piece is lost: sad descending slide
engine::AudioClipPtr BuildConfettiSound();     // top level reached: party pop and crackle
engine::AudioClipPtr BuildFlipSound();         // the held piece is mirrored: swish
engine::AudioClipPtr BuildBlockRotateSound();  // the held piece turns: small tick
engine::AudioClipPtr BuildMelonRotateSound();  // the bowl turns: hollow wooden tock
// Title-screen clips.
engine::AudioClipPtr BuildScreamSound();
engine::AudioClipPtr BuildWhoopSound();
engine::AudioClipPtr BuildSmashSound();
engine::AudioClipPtr BuildHitSound();

}  // namespace game
