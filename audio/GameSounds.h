#pragma once
// Every clip the game plays, synthesized in memory: the same bytes on every run. The
// effects are made at once; the music tracks are deferred clips, made when first played.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game {

// Keyed by clip name: the effects "flip", "drop", "blockRotSound", "melonRotSound",
// "merge", "heartGainMerge", "blockOut", "confetti"; the title screen's "scream",
// "whoopSound", "smashSound", "hitSound"; the looping music "bgm", "hardModeBgm",
// "trueEndBgm".
using GameSoundSet = std::map<std::string, engine::AudioClipPtr, std::less<>>;

GameSoundSet BuildGameSounds();

// The same clips, every one deferred (its length known at once): the effects are made on a
// worker thread from now on, in the order of their first plays, a clip played before its turn by its
// player meanwhile. The page's start uses these: its first frame waits for none of them.
GameSoundSet DeferredGameSounds();

// Makes the given (deferred) clips on a worker thread, in order, so their first play does
// not wait for them; a clip played before its turn is made by its player meanwhile.
void PrepareAhead(std::vector<engine::AudioClipPtr> clips);

// Whether the named clip is one of the looping music tracks.
bool IsGameMusic(std::string_view name);

}  // namespace game
