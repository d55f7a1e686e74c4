/*
 * Checks how AudioClip stores, measures and converts its samples. A clip either receives its PCM
 * at construction, as 16-bit or float values interleaved by channel, or receives a frame count and
 * a function that makes the samples when they are first needed. The deferred tests check that
 * length and format are known before that, and that the function runs once even with several
 * threads asking.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Exceptions.h"

using namespace engine;

TEST(audio_clip, LengthAndSamplesFollowTheStorage) {
    // Six values over two channels give three frames. Sample(0, 1) is the second value, 16384 /
    // 32768 = 0.5, and Sample(1, 0) is the third, -32768 / 32768 = -1.
    AudioClip pcm16("a", 8000, 2, std::vector<int16_t>{0, 16384, -32768, 32767, 100, -100});
    EXPECT_EQ(pcm16.format(), AudioSampleFormat::Int16);
    EXPECT_EQ(pcm16.samples(), 3);
    EXPECT_FLOAT_EQ(pcm16.length(), 3.0f / 8000.0f);
    EXPECT_FLOAT_EQ(pcm16.Sample(0, 1), 0.5f);
    EXPECT_FLOAT_EQ(pcm16.Sample(1, 0), -1.0f);

    AudioClip pcmFloat("b", 44100, 1, std::vector<float>(44100, 0.25f));
    EXPECT_EQ(pcmFloat.format(), AudioSampleFormat::Float32);
    EXPECT_FLOAT_EQ(pcmFloat.length(), 1.0f);
    EXPECT_FLOAT_EQ(pcmFloat.Sample(44099), 0.25f);
    // 44099 is the last valid frame, so the count itself is already out of range.
    EXPECT_THROW(pcmFloat.Sample(44100), ArgumentOutOfRangeException);
}

TEST(audio_clip, FloatClipsConvertToInt16WithClamping) {
    AudioClip clip("c", 44100, 1, std::vector<float>{0.0f, 1.0f, -1.0f, 1.5f, -2.0f, 0.5f});
    // The scale is 32767 in both directions, so -1 becomes -32767 and not -32768. 1.5 and -2 are
    // clamped to full scale, and 0.5 gives 16383.5, rounded to 16384.
    std::vector<int16_t> expected{0, 32767, -32767, 32767, -32767, 16384};
    EXPECT_EQ(clip.ToInt16(), expected);
}

TEST(audio_clip, RejectsMalformedPcm) {
    struct Case {
        int frequency, channels;
        size_t samples;
    };
    // In turn: no frequency, no channels, three channels although 9 divides evenly by them, and 5
    // values that do not fill whole stereo frames.
    for (Case c : {Case{0, 1, 10}, Case{44100, 0, 10}, Case{44100, 3, 9}, Case{44100, 2, 5}}) {
        SCOPED_TRACE(testing::Message() << c.frequency << " Hz, " << c.channels << " ch, " << c.samples);
        EXPECT_THROW(AudioClip("x", c.frequency, c.channels, std::vector<int16_t>(c.samples)),
                     ArgumentException);
    }
}

TEST(audio_clip, IdsAreUniquePerClip) {
    AudioClip a("same", 44100, 1, std::vector<int16_t>(4));
    AudioClip b("same", 44100, 1, std::vector<int16_t>(4));
    EXPECT_NE(a.id(), b.id());
}

TEST(audio_clip, ADeferredClipKnowsItsLengthAtOnceAndMakesItsSamplesOnce) {
    // Atomic because any of the player threads below may be the one that runs the maker.
    std::atomic<int> made{0};
    auto clip = std::make_shared<AudioClip>("music", 8000, 2, 3, [&made] {
        ++made;
        return std::vector<int16_t>{1, 2, 3, 4, 5, 6};
    });
    EXPECT_EQ(clip->samples(), 3);
    EXPECT_FLOAT_EQ(clip->length(), 3.0f / 8000.0f);
    EXPECT_EQ(clip->format(), AudioSampleFormat::Int16);
    EXPECT_FALSE(clip->IsReady());
    EXPECT_EQ(made, 0);
    // Players on several threads at once: one of them makes the samples, all get them.
    std::vector<std::thread> players;
    for (int i = 0; i < 4; ++i) players.emplace_back([&clip] { clip->Prepare(); });
    for (auto& t : players) t.join();
    EXPECT_TRUE(clip->IsReady());
    EXPECT_EQ(clip->Int16Data(), (std::vector<int16_t>{1, 2, 3, 4, 5, 6}));
    // Frame 2, channel 1 is value 2 * 2 + 1 = 5 counting from zero, which holds 6.
    EXPECT_FLOAT_EQ(clip->Sample(2, 1), 6.0f / 32768.0f);
    EXPECT_EQ(made, 1);
}

TEST(audio_clip, ADeferredClipKeepsTheLengthItPromised) {
    // The promised frame count wins over what the maker returns: one value is padded with zeros to
    // four, and three values are cut to two.
    AudioClip shortOne("short", 8000, 1, 4, [] { return std::vector<int16_t>{7}; });
    EXPECT_EQ(shortOne.Int16Data(), (std::vector<int16_t>{7, 0, 0, 0}));
    AudioClip longOne("long", 8000, 1, 2, [] { return std::vector<int16_t>{1, 2, 3}; });
    EXPECT_EQ(longOne.ToInt16(), (std::vector<int16_t>{1, 2}));
    EXPECT_THROW(AudioClip("bad", 8000, 3, 2, [] { return std::vector<int16_t>{}; }), ArgumentOutOfRangeException);
    EXPECT_THROW(AudioClip("bad", 8000, 1, -1, [] { return std::vector<int16_t>{}; }), ArgumentOutOfRangeException);
}
