#include "audio/GameSounds.h"

#include "engine/core/EngineServices.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "audio/GameEffects.h"
#include "audio/GameMusic.h"
#include "engine/audio/SynthBuffer.h"
#include "engine/core/StartupTrace.h"

namespace game {

namespace {
// Past four the clips are too few and too uneven for more threads to finish sooner.
constexpr std::size_t kMaxSoundWorkers = 4;
}  // namespace

GameSoundSet BuildGameSounds() {
    engine::StartupTrace::Scope trace("sound");
    using Builder = engine::AudioClipPtr (*)();
    static constexpr Builder kBuilders[] = {
        BuildConfettiSound,   BuildBlockOutSound,    BuildHeartGainSound, BuildScreamSound,  // longest first
        BuildSmashSound,      BuildWhoopSound,       BuildMergeSound,     BuildDropSound,
        BuildHitSound,        BuildFlipSound,        BuildMelonRotateSound, BuildBlockRotateSound,
    };
    // Each clip depends on nothing but its own seeds, so building them side by side gives
    // the same clips as one after another, in a fraction of the start-up time. A few
    // workers take the clips in turn (longest first): a thread a clip would be a dozen
    // threads on a two-core machine, and more than a browser page keeps ready.
    constexpr std::size_t kCount = std::size(kBuilders);
    std::array<engine::AudioClipPtr, kCount> made;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < kCount;) made[i] = kBuilders[i]();
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = std::min<std::size_t>({kMaxSoundWorkers, cores, kCount});
    std::vector<std::future<void>> pending;
    for (std::size_t w = 1; w < workers; ++w) pending.push_back(std::async(std::launch::async, work));
    work();  // this thread is one of the workers
    for (auto& f : pending) f.get();
    GameSoundSet sounds;
    // The music is long and each mode plays only its own: made when first played.
    for (engine::AudioClipPtr clip : {DeferredNormalModeMusic(), DeferredHardModeMusic(), DeferredTrueEndingMusic()})
        sounds.emplace(clip->name(), std::move(clip));
    for (engine::AudioClipPtr& clip : made) sounds.emplace(clip->name(), std::move(clip));
    return sounds;
}

GameSoundSet DeferredGameSounds() {
    struct Effect {
        const char* name;
        float seconds;  // its SynthBuffer's length
        engine::AudioClipPtr (*build)();
    };
    // In the order of their first plays: the title's, then the game's.
    static constexpr Effect kEffects[] = {
        {"scream", 1.0f, BuildScreamSound},          {"whoopSound", 0.45f, BuildWhoopSound},
        {"smashSound", 0.9f, BuildSmashSound},       {"hitSound", 0.3f, BuildHitSound},
        {"drop", 0.32f, BuildDropSound},             {"flip", 0.24f, BuildFlipSound},
        {"blockRotSound", 0.05f, BuildBlockRotateSound}, {"melonRotSound", 0.14f, BuildMelonRotateSound},
        {"merge", 0.42f, BuildMergeSound},           {"heartGainMerge", 1.1f, BuildHeartGainSound},
        {"blockOut", 1.25f, BuildBlockOutSound},     {"confetti", 1.4f, BuildConfettiSound},
    };
    GameSoundSet sounds;
    std::vector<engine::AudioClipPtr> effects;
    for (const Effect& e : kEffects) {
        const int frames = engine::SynthBuffer::Seconds(e.seconds).frames();
        auto clip = std::make_shared<engine::AudioClip>(e.name, engine::AudioClip::kDefaultFrequency, 1, frames,
                                                        [build = e.build] { return build()->Int16Data(); });
        effects.push_back(clip);
        sounds.emplace(e.name, std::move(clip));
    }
    for (engine::AudioClipPtr clip : {DeferredNormalModeMusic(), DeferredHardModeMusic(), DeferredTrueEndingMusic()})
        sounds.emplace(clip->name(), std::move(clip));
    PrepareAhead(std::move(effects));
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
