/*
 * Checks the clips the game builds in code: a list of short effects and three music loops. Tests
 * of content read one shared set through Sounds(), turn a clip into floats with Pcm and measure it
 * with Peak, Rms and LoudestMoment. Tests of when a clip gets made build sets of their own, since
 * an earlier test may already have had the shared clips made. The last tests compare clips made on
 * demand or on a worker, sample for sample, with clips built at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "audio/GameMusic.h"
#include "audio/GameSounds.h"

using engine::AudioClip;
using engine::AudioClipPtr;

namespace {

// Built once: every test reads the same set, as the game does.
const game::GameSoundSet& Sounds() {
    // Built on the first call, so whichever test runs first pays for it and any test can also be
    // run alone.
    static const game::GameSoundSet sounds = game::BuildGameSounds();
    return sounds;
}

std::vector<float> Pcm(const AudioClip& clip) {
    std::vector<float> x(static_cast<size_t>(clip.samples()));
    for (int i = 0; i < clip.samples(); ++i) x[static_cast<size_t>(i)] = clip.Sample(i);
    return x;
}

float Peak(const std::vector<float>& x) {
    float p = 0.0f;
    for (float v : x) p = std::max(p, std::fabs(v));
    return p;
}

// Covers the half-open range from `from` up to but not including `to`. The squares are summed in
// double, as a loop of many thousand samples would lose precision in a float. An empty range
// divides by 1 and gives 0.
float Rms(const std::vector<float>& x, size_t from, size_t to) {
    double s = 0.0;
    for (size_t i = from; i < to; ++i) s += static_cast<double>(x[i]) * x[i];
    return static_cast<float>(std::sqrt(s / static_cast<double>(std::max<size_t>(to - from, 1))));
}

// Loudness of the loudest 30 ms: how loud a short effect is heard.
float LoudestMoment(const std::vector<float>& x) {
    // 1323 samples last 30 ms at 44100 Hz. The window moves by a third of itself, 441 samples, so
    // a burst cut by the edge of one window lies mostly inside another. A clip shorter than the
    // window never enters the loop and is measured whole.
    size_t window = 1323;
    float best = 0.0f;
    for (size_t i = 0; i + window <= x.size(); i += window / 3) best = std::max(best, Rms(x, i, i + window));
    return x.size() < window ? Rms(x, 0, x.size()) : best;
}

const std::vector<std::string> kEffects = {"flip",   "drop",           "blockRotSound", "melonRotSound",
                                           "merge",  "heartGainMerge", "blockOut",      "confetti",
                                           "scream", "whoopSound",     "smashSound",    "hitSound"};

struct MusicCase {
    const char* name;
    float seconds;  // whole bars at the track's tempo
};
const MusicCase kMusic[] = {{"bgm", 16 * 4 * 60.0f / 110.0f},
                            {"hardModeBgm", 16 * 3 * 60.0f / 150.0f},
                            {"trueEndBgm", 8 * 4 * 60.0f / 76.0f}};

}  // namespace

TEST(audio_game_sounds, EveryClipIsThereAndSane) {
    std::vector<std::string> names = kEffects;
    for (const auto& m : kMusic) names.push_back(m.name);
    // The count is compared as well as the names, so a clip added to the set but to neither table
    // above fails here.
    EXPECT_EQ(Sounds().size(), names.size());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto it = Sounds().find(name);
        // An ASSERT leaves the whole test, so the end iterator is never dereferenced below.
        ASSERT_NE(it, Sounds().end());
        const AudioClip& clip = *it->second;
        EXPECT_EQ(clip.name(), name);
        EXPECT_EQ(clip.frequency(), AudioClip::kDefaultFrequency);
        EXPECT_EQ(clip.channels(), 1);
        auto x = Pcm(clip);
        float peak = Peak(x);
        EXPECT_GT(peak, 0.2f) << "too quiet to hear";
        EXPECT_LT(peak, 0.9f) << "no headroom";  // never at full scale, so never clipped
        // Ten seconds lies well between the two kinds: the effects stay under 2 s and the shortest
        // loop lasts 19.2 s.
        EXPECT_EQ(game::IsGameMusic(name), clip.length() > 10.0f);
    }
}

TEST(audio_game_sounds, EffectsStartAndEndInSilence) {
    for (const std::string& name : kEffects) {
        SCOPED_TRACE(name);
        auto x = Pcm(*Sounds().at(name));
        // A clip that began or ended away from zero would jump there within one sample, which is
        // heard as a click.
        EXPECT_LT(std::fabs(x.front()), 0.01f);
        EXPECT_LT(std::fabs(x.back()), 0.01f);
        EXPECT_LT(x.size(), static_cast<size_t>(2 * AudioClip::kDefaultFrequency)) << "effects are short";
    }
}

TEST(audio_game_sounds, MusicLoopsSeamlesslyOverWholeBars) {
    for (const MusicCase& m : kMusic) {
        SCOPED_TRACE(m.name);
        const AudioClip& clip = *Sounds().at(m.name);
        EXPECT_TRUE(game::IsGameMusic(m.name));
        EXPECT_NEAR(clip.length(), m.seconds, 0.001f);
        auto x = Pcm(clip);
        // The loop point is a zero crossing, and the step across it is an ordinary step.
        EXPECT_LT(std::fabs(x.front()), 0.01f);
        EXPECT_LT(std::fabs(x.back()), 0.01f);
        // The seam is judged by the track's own movement. nth_element puts the middle step in its
        // sorted place without sorting the rest, and the jump from the last sample back to the
        // first may be four times that. The floor of 0.002 keeps a quiet track with tiny steps
        // from failing.
        std::vector<float> steps;
        for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
        float median = steps[steps.size() / 2];
        EXPECT_LE(std::fabs(x.front() - x.back()), std::max(4.0f * median, 0.002f));
        // Sound all the way through: no second of the loop falls silent.
        const size_t second = AudioClip::kDefaultFrequency;
        // The one-second windows overlap by half, so a silent gap of a second and a half contains
        // a whole window wherever it starts.
        for (size_t i = 0; i + second <= x.size(); i += second / 2)
            ASSERT_GT(Rms(x, i, i + second), 0.01f) << "silent near " << i / second << " s";
    }
}

TEST(audio_game_sounds, MusicSitsUnderTheEffects) {
    // The highest values over all the tracks are found first, so each effect has to beat the
    // loudest music. Music is averaged over its whole length, but an effect counts by its loudest
    // 30 ms, because its fading tail would pull an average down.
    float loudestMusic = 0.0f, musicPeak = 0.0f;
    for (const MusicCase& m : kMusic) {
        auto x = Pcm(*Sounds().at(m.name));
        loudestMusic = std::max(loudestMusic, Rms(x, 0, x.size()));
        musicPeak = std::max(musicPeak, Peak(x));
    }
    for (const std::string& name : kEffects) {
        SCOPED_TRACE(name);
        auto x = Pcm(*Sounds().at(name));
        EXPECT_GT(LoudestMoment(x), loudestMusic);
        EXPECT_GT(Peak(x), musicPeak);
    }
}

TEST(audio_game_sounds, EveryRunBuildsTheSameClips) {
    game::GameSoundSet again = game::BuildGameSounds();
    ASSERT_EQ(again.size(), Sounds().size());
    for (const auto& [name, clip] : Sounds()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(again.count(name));
        // Different ids show that two separately made clips are compared, not one clip with
        // itself.
        EXPECT_NE(again.at(name)->id(), clip->id());
        EXPECT_TRUE(again.at(name)->Int16Data() == clip->Int16Data());
    }
}

TEST(audio_game_sounds, MusicIsMadeOnlyWhenFirstPlayedAndIsTheSameAsBuiltAtOnce) {
    game::GameSoundSet fresh = game::BuildGameSounds();
    struct Track {
        const char* name;
        AudioClipPtr (*build)();
    };
    for (const Track& t : {Track{"bgm", game::BuildNormalModeMusic}, Track{"hardModeBgm", game::BuildHardModeMusic},
                           Track{"trueEndBgm", game::BuildTrueEndingMusic}}) {
        SCOPED_TRACE(t.name);
        const AudioClipPtr& deferred = fresh.at(t.name);
        // This has to be asked before the samples are read below, since reading them needs the
        // clip to be made.
        EXPECT_FALSE(deferred->IsReady());
        AudioClipPtr built = t.build();
        EXPECT_EQ(deferred->samples(), built->samples());
        EXPECT_EQ(deferred->frequency(), built->frequency());
        EXPECT_EQ(deferred->channels(), built->channels());
        EXPECT_TRUE(deferred->Int16Data() == built->Int16Data());
    }
    // The effects are there at once.
    EXPECT_TRUE(fresh.at("drop")->IsReady());
}

TEST(audio_game_sounds, PrepareAheadMakesTheClipsOnAWorker) {
    game::GameSoundSet fresh = game::BuildGameSounds();
    AudioClipPtr music = fresh.at("hardModeBgm");
    // The null entry checks that an empty pointer in the list is put up with.
    game::PrepareAhead({music, nullptr});
    music->Prepare();  // waits for the worker, or makes it first
    EXPECT_TRUE(music->IsReady());
    // Only the clips handed over are made; the other track of the same set stays deferred.
    EXPECT_FALSE(fresh.at("trueEndBgm")->IsReady());
}

// The page's set: every clip deferred, yet the same name, length, format and samples as the
// set built at once; the effects are made on a worker without being played.
TEST(audio_game_sounds, TheDeferredSetPlaysTheSameClips) {
    game::GameSoundSet deferred = game::DeferredGameSounds();
    ASSERT_EQ(deferred.size(), Sounds().size());
    for (const auto& [name, clip] : Sounds()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(deferred.count(name));
        const AudioClipPtr& d = deferred.at(name);
        EXPECT_EQ(d->name(), clip->name());
        EXPECT_EQ(d->samples(), clip->samples());
        EXPECT_EQ(d->frequency(), clip->frequency());
        EXPECT_EQ(d->channels(), clip->channels());
        EXPECT_EQ(d->format(), clip->format());
        EXPECT_TRUE(d->Int16Data() == clip->Int16Data());
    }
    // A second set is needed because the loop above has read the samples of every clip in the
    // first.
    game::GameSoundSet unplayed = game::DeferredGameSounds();
    // Looks every 10 ms for about five seconds at least and stops as soon as the clip is ready. A
    // worker that never gets there fails the check below instead of hanging the test.
    for (int i = 0; i < 500 && !unplayed.at("confetti")->IsReady(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(unplayed.at("confetti")->IsReady());  // the last in the worker's order
    EXPECT_FALSE(unplayed.at("bgm")->IsReady());
}
