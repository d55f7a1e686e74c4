/*
 * Drives the silent audio backend with a hand-moved clock and checks which voices count as
 * playing. The fixture's backend reads time through a callback onto a plain double, so a test
 * starts clips, moves the clock and asks again, with no real waiting. Voices started on their own
 * overlap freely, while a source channel holds one voice at a time. The record of played clips
 * outlives the voices themselves.
 */
#include <gtest/gtest.h>

#include "AudioTestClips.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Exceptions.h"

using namespace engine;

namespace {
struct audio_null_backend : ::testing::Test {
    double now = 10.0;
    // The callback reads now at call time, so assigning to now moves the backend's clock at once.
    NullAudioBackend backend{[this] { return now; }};
};
}  // namespace

TEST_F(audio_null_backend, OverlappingOneShotsAreAllRecordedAndSoundTogether) {
    auto pop = TestClip("pop", 1.0f);
    AudioVoiceId a = backend.PlayOneShot(pop, 0.8f);
    now += 0.1;
    AudioVoiceId b = backend.PlayOneShot(pop, 0.3f);
    ASSERT_EQ(backend.Played().size(), 2u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(backend.IsPlaying(a));
    EXPECT_TRUE(backend.IsPlaying(b));
    const auto& first = backend.Played()[0];
    const auto& second = backend.Played()[1];
    EXPECT_EQ(first.clip, "pop");
    EXPECT_TRUE(first.oneShot);
    EXPECT_FALSE(first.loop);
    EXPECT_FLOAT_EQ(first.volume, 0.8f);
    EXPECT_FLOAT_EQ(second.volume, 0.3f);
    EXPECT_DOUBLE_EQ(first.time, 10.0);
    EXPECT_DOUBLE_EQ(second.time, 10.1);
}

TEST_F(audio_null_backend, VoicesEndWhenTheirClipHasPlayedUnlessLooping) {
    struct Case {
        bool loop;
        double elapsed;
        bool playing;
    };
    // The clip lasts 0.5 s and its end is exclusive: at 0.49 it still plays, at exactly 0.5 it
    // does not.
    for (Case c : {Case{false, 0.0, true}, Case{false, 0.49, true}, Case{false, 0.5, false},
                   Case{false, 3.0, false}, Case{true, 0.5, true}, Case{true, 1000.0, true}}) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " after " << c.elapsed);
        // Starting at zero makes the elapsed value usable directly as the new clock time.
        now = 0.0;
        AudioSourceChannel channel = backend.OpenSourceChannel();
        AudioVoiceId voice = backend.PlayOnSource(channel, TestClip("c", 0.5f), 1.0f, c.loop);
        now = c.elapsed;
        EXPECT_EQ(backend.IsPlaying(voice), c.playing);
        EXPECT_EQ(backend.Played().back().loop, c.loop);
        EXPECT_FALSE(backend.Played().back().oneShot);
        backend.CloseSourceChannel(channel);
    }
}

TEST_F(audio_null_backend, ASourceChannelPlaysOneClipAtATime) {
    AudioSourceChannel music = backend.OpenSourceChannel();
    AudioSourceChannel other = backend.OpenSourceChannel();
    // Both clips on this channel loop, so only replacement, not running out, can end the first
    // one.
    AudioVoiceId first = backend.PlayOnSource(music, TestClip("a", 5.0f), 1.0f, true);
    AudioVoiceId beside = backend.PlayOnSource(other, TestClip("b", 5.0f), 1.0f, true);
    AudioVoiceId second = backend.PlayOnSource(music, TestClip("c", 5.0f), 1.0f, true);
    EXPECT_FALSE(backend.IsPlaying(first));
    EXPECT_TRUE(backend.IsPlaying(second));
    EXPECT_TRUE(backend.IsPlaying(beside));
    backend.CloseSourceChannel(music);
    EXPECT_FALSE(backend.IsPlaying(second));
    EXPECT_THROW(backend.PlayOnSource(music, TestClip("d", 1.0f), 1.0f, false), ArgumentException);
}

TEST_F(audio_null_backend, StopVolumeAndStopAll) {
    AudioVoiceId a = backend.PlayOneShot(TestClip("a", 5.0f), 1.0f);
    AudioVoiceId b = backend.PlayOneShot(TestClip("b", 5.0f), 1.0f);
    backend.SetVolume(b, 0.25f);
    EXPECT_FLOAT_EQ(backend.VolumeOf(b), 0.25f);
    backend.Stop(a);
    EXPECT_FALSE(backend.IsPlaying(a));
    EXPECT_TRUE(backend.IsPlaying(b));
    backend.StopAll();
    EXPECT_FALSE(backend.IsPlaying(b));
    // A voice that no longer plays reports -1, which no real volume in these tests uses.
    EXPECT_FLOAT_EQ(backend.VolumeOf(b), -1.0f);
    EXPECT_EQ(backend.PlayedNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_THROW(backend.PlayOneShot(nullptr, 1.0f), ArgumentNullException);
}
