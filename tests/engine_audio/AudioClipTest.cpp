#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Exceptions.h"

using namespace engine;

TEST(audio_clip, LengthAndSamplesFollowTheStorage) {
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
    EXPECT_THROW(pcmFloat.Sample(44100), ArgumentOutOfRangeException);
}

TEST(audio_clip, FloatClipsConvertToInt16WithClamping) {
    AudioClip clip("c", 44100, 1, std::vector<float>{0.0f, 1.0f, -1.0f, 1.5f, -2.0f, 0.5f});
    std::vector<int16_t> expected{0, 32767, -32767, 32767, -32767, 16384};
    EXPECT_EQ(clip.ToInt16(), expected);
}

TEST(audio_clip, RejectsMalformedPcm) {
    struct Case {
        int frequency, channels;
        size_t samples;
    };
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
