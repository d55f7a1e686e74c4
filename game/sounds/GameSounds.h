#pragma once
// Every clip the game plays, synthesized in memory at start-up: the same bytes on every run.
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace game {

// Keyed by clip name: the effects "flip", "drop", "blockRotSound", "melonRotSound",
// "merge", "heartGainMerge", "blockOut", "confetti"; the title screen's "scream",
// "whoopSound", "smashSound", "hitSound"; the looping music "bgm", "hardModeBgm",
// "trueEndBgm".
using GameSoundSet = std::map<std::string, engine::AudioClipPtr, std::less<>>;

GameSoundSet BuildGameSounds();

// Whether the named clip is one of the looping music tracks.
bool IsGameMusic(std::string_view name);

}  // namespace game
