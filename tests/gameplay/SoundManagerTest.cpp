/*
 * Checks the sound manager against a null audio backend, which records each start with its clip,
 * voice, volume, time and loop flag instead of sounding it. Music runs on asBGM and effects on
 * asEffect, so effects can overlap without touching the track. The volume that reaches the backend
 * is the music or effect setting multiplied by the master volume. Calls by name go through
 * SendMessage and are checked by the warnings they log.
 */
#include <limits>

#include "GameWorld.h"

using namespace gameplaytest;

namespace {

using GameplaySoundManagerTest = GameWorld;

// The playing voices of a clip.
std::vector<engine::AudioVoiceId> Voices(const engine::NullAudioBackend& audio, const std::string& clip) {
    std::vector<engine::AudioVoiceId> out;
    // The record also keeps voices that have since stopped, so each one is checked with the
    // backend before it counts.
    for (const auto& r : audio.Played())
        if (r.clip == clip && audio.IsPlaying(r.voice)) out.push_back(r.voice);
    return out;
}

}  // namespace

TEST_F(GameplaySoundManagerTest, FirstFrameLoopsTheNormalTrackAndEffectsDoNot) {
    EXPECT_TRUE(sound->asBGM->loop());
    EXPECT_FALSE(sound->asEffect->loop());
    // Guards the front() calls below, which need a non-empty list.
    ASSERT_FALSE(audio->Played().empty());
    EXPECT_EQ(audio->Played().front().clip, "bgm");
    EXPECT_TRUE(audio->Played().front().loop);
}

TEST_F(GameplaySoundManagerTest, TwoEffectsInOneFrameBothSound) {
    sound->PlayEffectSound(sound->merge);
    sound->PlayEffectSound(sound->merge);
    sound->PlayEffectSound(sound->drop);
    EXPECT_EQ(Voices(*audio, "merge").size(), 2u);
    EXPECT_EQ(Voices(*audio, "drop").size(), 1u);
    EXPECT_TRUE(sound->asBGM->isPlaying());  // effects never take the music's place
}

TEST_F(GameplaySoundManagerTest, SwitchRestartsTheTrackEvenWhenItPlays) {
    sound->SwtichBgm(true);
    // Puts 30 frames between the two starts, so that their times differ and a restart can be told
    // from a track that simply played on.
    Frames(30);
    sound->SwtichBgm(true);
    // Refers into the backend's own list, so it is read before the next switch adds an entry.
    const auto& last = audio->Played().back();
    EXPECT_EQ(last.clip, "hardModeBgm");
    EXPECT_DOUBLE_EQ(last.time, audio->Now());
    EXPECT_EQ(Voices(*audio, "hardModeBgm").size(), 1u);
    sound->SwtichBgm(false);
    EXPECT_EQ(sound->asBGM->clip(), sound->bgm);
    EXPECT_TRUE(Voices(*audio, "hardModeBgm").empty());
}

TEST_F(GameplaySoundManagerTest, ToggleStopsAndStartsTheMusic) {
    sound->ToggleBGM(false);
    EXPECT_FALSE(sound->asBGM->isPlaying());
    sound->ToggleBGM(true);
    EXPECT_TRUE(sound->asBGM->isPlaying());
}

TEST_F(GameplaySoundManagerTest, EffectVolumeAndMusicVolumeAreApart) {
    sound->SetSFXVolume(0);
    sound->PlayEffectSound(sound->merge);
    sound->PlayEffectSound(sound->blockOut);
    for (const auto& r : audio->Played()) {
        // The music is in the same record and keeps its own volume; only one-shot entries are
        // effects.
        if (r.oneShot) {
            EXPECT_EQ(r.volume, 0) << r.clip;
        }
    }

    sound->SetSFXVolume(0.8f);
    sound->SetMusicVolume(0.3f);
    sound->PlayEffectSound(sound->drop);
    EXPECT_FLOAT_EQ(audio->Played().back().volume, 0.8f);
    EXPECT_FLOAT_EQ(sound->asBGM->volume(), 0.3f);
}

TEST_F(GameplaySoundManagerTest, MasterVolumeScalesEffectsAndMusicWithoutCompounding) {
    sound->SetMusicVolume(0.6f);
    sound->SetMasterVolume(0.5f);
    // Repeated on purpose: 0.6 times 0.5 must stay 0.3. Scaling the current volume instead of the
    // setting would give 0.15 here, and a master of 1 could not bring 0.6 back.
    sound->SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(sound->asBGM->volume(), 0.3f);
    sound->PlayEffectSound(sound->flip);
    EXPECT_FLOAT_EQ(audio->Played().back().volume, 0.5f);
    sound->SetMasterVolume(1.0f);
    EXPECT_FLOAT_EQ(sound->asBGM->volume(), 0.6f);
    EXPECT_FLOAT_EQ(sound->GetMusicVolume(), 0.6f);
}

// Volumes called by name stay within 0 to 1; anything else (NaN too) is refused.
TEST_F(GameplaySoundManagerTest, VolumesByNameOutsideZeroToOneAreRefused) {
    sound->SetMusicVolume(0.6f);
    const float music = sound->GetMusicVolume();
    // NaN needs its own case because it compares false with everything, so a test for below 0 or
    // above 1 would let it through.
    for (float bad : {-0.1f, 1.5f, 3.4e38f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        log.Clear();
        // True although the value is refused: the method was found and called. The refusal shows
        // in the warnings, one for each of the two calls, and in the unchanged volume.
        EXPECT_TRUE(sound->gameObject()->SendMessage("SetMusicVolume", engine::Value(bad)));
        EXPECT_TRUE(sound->gameObject()->SendMessage("SetMasterVolume", engine::Value(bad)));
        EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 2u);
        EXPECT_EQ(sound->GetMusicVolume(), music);
    }
}
