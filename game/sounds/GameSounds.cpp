#include "game/sounds/GameSounds.h"

#include "engine/core/EngineServices.h"

#include <functional>
#include <future>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/StartupTrace.h"
#include "game/sounds/GameEffects.h"
#include "game/sounds/GameMusic.h"

namespace game {

GameSoundSet BuildGameSounds() {
    engine::StartupTrace::Scope trace("sound");
    using Builder = engine::AudioClipPtr (*)();
    static constexpr Builder kBuilders[] = {
        BuildConfettiSound,   BuildBlockOutSound,    BuildHeartGainSound, BuildScreamSound,  // longest first
        BuildSmashSound,      BuildWhoopSound,       BuildMergeSound,     BuildDropSound,
        BuildHitSound,        BuildFlipSound,        BuildMelonRotateSound, BuildBlockRotateSound,
    };
    // Each clip depends on nothing but its own seeds, so building them side by side gives
    // the same clips as one after another, in a fraction of the start-up time.
    std::vector<std::future<engine::AudioClipPtr>> pending;
    for (Builder build : kBuilders) pending.push_back(std::async(std::launch::async, build));
    GameSoundSet sounds;
    // The music is long and each mode plays only its own: made when first played.
    for (engine::AudioClipPtr clip : {DeferredNormalModeMusic(), DeferredHardModeMusic(), DeferredTrueEndingMusic()})
        sounds.emplace(clip->name(), std::move(clip));
    for (auto& f : pending) {
        engine::AudioClipPtr clip = f.get();
        sounds.emplace(clip->name(), std::move(clip));
    }
    return sounds;
}

void PrepareAhead(std::vector<engine::AudioClipPtr> clips) {
    // Joined when the engine services end at the latest (a future from std::async waits in
    // its destructor).
    struct Workers {
        std::mutex mutex;
        std::vector<std::future<void>> running;
    };
    Workers& w = engine::EngineServices::Current().Get<Workers>();
    std::lock_guard lock(w.mutex);
    w.running.push_back(std::async(std::launch::async, [clips = std::move(clips)] {
        for (const auto& clip : clips)
            if (clip) clip->Prepare();
    }));
}

bool IsGameMusic(std::string_view name) {
    return name == "bgm" || name == "hardModeBgm" || name == "trueEndBgm";
}

}  // namespace game
