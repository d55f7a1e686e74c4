/*
 * Plays clips through an AudioSource and reads the outcome from the null back end, which records
 * every start and keeps time without making a sound. The fixture installs a new back end and puts
 * one source on an object; tests call the source, advance time with rt.RunFrames, then look at the
 * Played() records and ask about voices by id. Together they cover volume, looping, restarting,
 * stopping, hiding, destroying and copying.
 */
#include <gtest/gtest.h>

#include "AudioTestClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {
// Headless frames of 1/50 s; the null back end reads the runtime's real time.
struct audio_source : ::testing::Test {
    // Declared before the runtime, so it is still capturing while the runtime is torn down.
    LogCapture log;
    Runtime rt{RuntimeOptions{.headlessFrameDelta = 0.02f}};
    // Borrowed from AudioSystem; it is replaced when a test calls UseNull() again.
    NullAudioBackend* null = nullptr;
    GameObject* go = nullptr;
    AudioSource* source = nullptr;

    void SetUp() override {
        // A new back end for each test, so Played() starts out empty and its indexes count this
        // test's sounds only.
        null = &AudioSystem::UseNull();
        go = GameObject::Create("speaker");
        source = go->AddComponent<AudioSource>();
    }
};
}  // namespace

TEST_F(audio_source, OneShotsInOneFrameAllSoundScaledByTheSourceVolume) {
    source->SetVolume(0.5f);
    auto merge = TestClip("merge", 0.4f);
    auto heart = TestClip("heart", 0.8f);
    source->PlayOneShot(merge, 1.0f);
    source->PlayOneShot(heart, 0.4f);
    source->PlayOneShot(merge, 2.0f);
    // An ASSERT, since the loop below indexes three records.
    ASSERT_EQ(null->Played().size(), 3u);
    struct Expect {
        const char* clip;
        float volume;
    };
    // Each volume is the source's volume times the shot's own: 0.5 * 1 = 0.5, 0.5 * 0.4 = 0.2 and
    // 0.5 * 2 = 1. A shot may ask for more than 1.
    const Expect expected[] = {{"merge", 0.5f}, {"heart", 0.2f}, {"merge", 1.0f}};
    for (size_t i = 0; i < 3; ++i) {
        const auto& r = null->Played()[i];
        EXPECT_EQ(r.clip, expected[i].clip);
        EXPECT_FLOAT_EQ(r.volume, expected[i].volume);
        EXPECT_TRUE(r.oneShot);
        EXPECT_TRUE(null->IsPlaying(r.voice));
    }
    EXPECT_FALSE(source->isPlaying());  // one-shots are not the source's own clip
}

TEST_F(audio_source, AClipThatDoesNotLoopStopsAfterItsLength) {
    // With frames of 0.02 s no frame lands on 0.25 s exactly, so the two checks sit on either side
    // of the end.
    source->SetClip(TestClip("drop", 0.25f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    rt.RunFrames(12);  // 0.24 s
    EXPECT_TRUE(source->isPlaying());
    rt.RunFrames(1);  // 0.26 s
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(audio_source, ALoopingClipPlaysUntilStopped) {
    source->SetClip(TestClip("bgm", 0.5f));
    source->SetLoop(true);
    source->Play();
    // 200 frames are 4 s, eight times the clip's length. There is still a single record
    // afterwards, because looping continues one voice and does not start new ones.
    rt.RunFrames(200);
    EXPECT_TRUE(source->isPlaying());
    ASSERT_EQ(null->Played().size(), 1u);
    EXPECT_TRUE(null->Played()[0].loop);
    EXPECT_FALSE(null->Played()[0].oneShot);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(audio_source, PlayRestartsFromTheBeginningAndTakesTheNewClip) {
    source->SetLoop(true);
    source->SetClip(TestClip("bgm", 5.0f));
    source->Play();
    rt.RunFrames(10);
    source->SetClip(TestClip("hardModeBgm", 5.0f));
    source->Play();
    ASSERT_EQ(null->Played().size(), 2u);
    EXPECT_FALSE(null->IsPlaying(null->Played()[0].voice));
    EXPECT_EQ(null->Played()[1].clip, "hardModeBgm");
    // Ten frames of 0.02 s lie between the two starts.
    EXPECT_NEAR(null->Played()[1].time - null->Played()[0].time, 0.2, 1e-6);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(audio_source, VolumeChangesReachWhatIsPlaying) {
    source->SetClip(TestClip("bgm", 5.0f));
    source->Play();
    source->PlayOneShot(TestClip("fx", 5.0f), 0.5f);
    // Records are kept in the order of the calls, so the source's own clip comes first and the
    // one-shot second.
    AudioVoiceId own = null->Played()[0].voice;
    AudioVoiceId shot = null->Played()[1].voice;
    source->SetVolume(0.0f);
    EXPECT_FLOAT_EQ(null->VolumeOf(own), 0.0f);
    EXPECT_FLOAT_EQ(null->VolumeOf(shot), 0.0f);
    source->SetVolume(0.8f);
    EXPECT_FLOAT_EQ(null->VolumeOf(own), 0.8f);
    // 0.8 * 0.5 = 0.4. The shot's own factor has to be remembered apart from its current volume,
    // or passing through zero above would have lost it.
    EXPECT_FLOAT_EQ(null->VolumeOf(shot), 0.4f);
    source->SetVolume(7.0f);
    // The source's volume is limited to 1, unlike the factor of a one-shot.
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

TEST_F(audio_source, StopSilencesTheClipAndTheOneShots) {
    source->SetClip(TestClip("a", 5.0f));
    source->Play();
    source->PlayOneShot(TestClip("b", 5.0f));
    source->Stop();
    for (const auto& r : null->Played()) EXPECT_FALSE(null->IsPlaying(r.voice)) << r.clip;
}

TEST_F(audio_source, NothingPlaysWithoutAClipOrOnAHiddenObject) {
    source->Play();
    EXPECT_TRUE(null->Played().empty());
    source->SetClip(TestClip("a", 5.0f));
    go->SetActive(false);
    source->Play();
    source->PlayOneShot(TestClip("b", 1.0f));
    EXPECT_TRUE(null->Played().empty());
    // Three calls were refused, but only two of them left a warning.
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
}

TEST_F(audio_source, HidingOrDestroyingTheObjectStopsItsSound) {
    source->SetClip(TestClip("a", 5.0f));
    source->SetLoop(true);
    source->Play();
    go->SetActive(false);
    // Hiding the object cuts the voice at once, with no frame run in between.
    EXPECT_FALSE(null->IsPlaying(null->Played()[0].voice));

    go->SetActive(true);
    source->Play();
    // Playing again after being hidden must not leave a second channel open for the same source.
    EXPECT_EQ(null->OpenChannelCount(), 1);
    Destroy(go);
    // Destroy takes effect when a frame runs, so the voice and its channel are checked only after
    // one.
    rt.RunFrames(1);
    EXPECT_FALSE(null->IsPlaying(null->Played()[1].voice));
    EXPECT_EQ(null->OpenChannelCount(), 0);
}

TEST_F(audio_source, ACopyTakesTheSettingsButNotThePlayback) {
    source->SetClip(TestClip("a", 5.0f));
    source->SetLoop(true);
    source->SetVolume(0.3f);
    source->Play();
    GameObject* copy = Instantiate(*go);
    auto* other = copy->GetComponent<AudioSource>();
    ASSERT_NE(other, nullptr);
    // Both sources point to the same clip; only the playback is separate.
    EXPECT_EQ(other->clip(), source->clip());
    EXPECT_TRUE(other->loop());
    EXPECT_FLOAT_EQ(other->volume(), 0.3f);
    EXPECT_FALSE(other->isPlaying());
    other->Play();
    EXPECT_TRUE(source->isPlaying());  // separate channels: the copy does not cut the original
    EXPECT_TRUE(other->isPlaying());
}

TEST_F(audio_source, ReplacingTheBackEndForgetsOldVoices) {
    source->SetClip(TestClip("a", 5.0f));
    source->Play();
    // From here on only the new back end is read, as the fixture's pointer refers to the one just
    // replaced. The source still holds a voice and a channel from the old one, which must not be
    // mistaken for something in the new one.
    NullAudioBackend& fresh = AudioSystem::UseNull();
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(fresh.Played().size(), 1u);
}
