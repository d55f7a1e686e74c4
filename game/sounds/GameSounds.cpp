#include "game/sounds/GameSounds.h"

#include <functional>
#include <future>
#include <utility>
#include <vector>

#include "game/sounds/GameEffects.h"
#include "game/sounds/GameMusic.h"

namespace game {

GameSoundSet BuildGameSounds() {
    using Builder = engine::AudioClipPtr (*)();
    static constexpr Builder kBuilders[] = {
        BuildNormalModeMusic, BuildHardModeMusic, BuildTrueEndingMusic,  // longest first
        BuildDropSound,       BuildMergeSound,    BuildHeartGainSound,   BuildBlockOutSound,
        BuildConfettiSound,   BuildFlipSound,     BuildBlockRotateSound, BuildMelonRotateSound,
        BuildScreamSound,     BuildWhoopSound,    BuildSmashSound,       BuildHitSound,
    };
    // Each clip depends on nothing but its own seeds, so building them side by side gives
    // the same clips as one after another, in a fraction of the start-up time.
    std::vector<std::future<engine::AudioClipPtr>> pending;
    for (Builder build : kBuilders) pending.push_back(std::async(std::launch::async, build));
    GameSoundSet sounds;
    for (auto& f : pending) {
        engine::AudioClipPtr clip = f.get();
        sounds.emplace(clip->name(), std::move(clip));
    }
    return sounds;
}

bool IsGameMusic(std::string_view name) {
    return name == "bgm" || name == "hardModeBgm" || name == "trueEndBgm";
}

}  // namespace game
