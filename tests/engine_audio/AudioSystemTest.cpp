/*
 * Checks the back end chosen through AudioSystem, then SdlMixerBackend directly on SDL's dummy
 * driver. Both parts steer SDL through SDL_AUDIODRIVER, so a ScopedEnv has to set it before a
 * device is opened. A play call returns a voice id, and the mixer tests follow that id with
 * IsPlaying, through stops, replacements and late clips. Clips of 20 seconds keep a voice from
 * running out by itself in the middle of a test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AudioTestClips.h"
#include "Required.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // Keeps the name pointer without copying the text, so the name must outlive the object. The
    // old value is copied, because setenv may overwrite the storage getenv points to.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    // Empty when the variable was not set, which differs from set to an empty string: the
    // destructor then unsets it.
    std::optional<std::string> old_;
};
}  // namespace

TEST(audio_system, WithoutASoundDeviceTheNullBackEndTakesOverWithOneWarning) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    // In place before UseDevice, so that the fallback's warning is captured.
    LogCapture log;
    AudioBackend& backend = AudioSystem::UseDevice();
    EXPECT_STREQ(backend.Name(), "null");
    EXPECT_NE(AudioSystem::Null(), nullptr);
    auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("No audio device"), std::string::npos);
    EXPECT_NE(backend.PlayOneShot(TestClip("a", 0.1f), 1.0f), 0u);  // still usable
    AudioSystem::Shutdown();
}

TEST(audio_system, BackendIsNullUntilADeviceIsChosen) {
    AudioSystem::Shutdown();
    // Read before Backend(): the first call after a shutdown is expected to raise the count.
    uint64_t before = AudioSystem::Generation();
    EXPECT_STREQ(AudioSystem::Backend().Name(), "null");
    EXPECT_GT(AudioSystem::Generation(), before);
    AudioSystem::Shutdown();
}

// SDL's dummy audio driver: a real mixer with no sound card behind it.
struct audio_sdl_mixer : ::testing::Test {
    // Set while the fixture is constructed, before SetUp opens the mixer. Declared ahead of mixer,
    // it is also restored only after the mixer is destroyed.
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    std::unique_ptr<SdlMixerBackend> mixer;
    void SetUp() override {
        std::string error;
        mixer = SdlMixerBackend::TryOpen(&error);
        if (!mixer) MB_SKIP_UNLESS_REQUIRED("no SDL audio driver: " + error);
    }
};

TEST_F(audio_sdl_mixer, OverlappingOneShotsPlayOnSeparateChannels) {
    auto clip = TestClip("long", 20.0f);
    AudioVoiceId a = mixer->PlayOneShot(clip, 1.0f);
    AudioVoiceId b = mixer->PlayOneShot(clip, 0.5f);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_TRUE(mixer->IsPlaying(a));
    EXPECT_TRUE(mixer->IsPlaying(b));
    // Both voices share one clip, so stopping must go by voice id, not by clip.
    mixer->Stop(a);
    EXPECT_FALSE(mixer->IsPlaying(a));
    EXPECT_TRUE(mixer->IsPlaying(b));
}

TEST_F(audio_sdl_mixer, ASourceChannelReplacesItsClipAndOneShotsNeverTakeIt) {
    AudioSourceChannel channel = mixer->OpenSourceChannel();
    ASSERT_GE(channel, 0);
    auto stereo = TestClip("stereo", 20.0f, 2);
    AudioVoiceId first = mixer->PlayOnSource(channel, stereo, 1.0f, true);
    // The first voice loops and is stereo, the second is mono and plays once: neither looping nor
    // a change of layout may keep the old clip on the channel.
    AudioVoiceId second = mixer->PlayOnSource(channel, TestClip("mono", 20.0f), 1.0f, false);
    EXPECT_FALSE(mixer->IsPlaying(first));
    EXPECT_TRUE(mixer->IsPlaying(second));
    // Fill every one-shot channel and more: the oldest one-shots are cut, never the source.
    std::vector<AudioVoiceId> shots;
    // Four more plays than there are one-shot channels, so shots 0 to 3 have to give way; front()
    // is one of them and back() is the newest.
    for (int i = 0; i < SdlMixerBackend::kOneShotChannels + 4; ++i)
        shots.push_back(mixer->PlayOneShot(stereo, 1.0f));
    EXPECT_TRUE(mixer->IsPlaying(second));
    EXPECT_TRUE(mixer->IsPlaying(shots.back()));
    EXPECT_FALSE(mixer->IsPlaying(shots.front()));
    mixer->CloseSourceChannel(channel);
    EXPECT_FALSE(mixer->IsPlaying(second));
}

TEST_F(audio_sdl_mixer, ClipsOfAnyRateAndFormatAreAccepted) {
    // One second of float samples at 22050 Hz, where TestClip makes 16-bit ones at the default
    // rate.
    auto odd = std::make_shared<AudioClip>("odd", 22050, 1, std::vector<float>(22050, 0.1f));
    AudioVoiceId voice = mixer->PlayOneShot(odd, 1.0f);
    EXPECT_TRUE(mixer->IsPlaying(voice));
    EXPECT_THROW(mixer->PlayOneShot(nullptr, 1.0f), ArgumentNullException);
}

// A deferred clip whose samples wait for the test to let them be made.
struct GatedClip {
    std::promise<void> gate;
    // Declared after gate, which its initializer uses. It is shared so that the clip's function
    // can hold its own copy.
    std::shared_future<void> open = gate.get_future().share();
    AudioClipPtr clip;
    bool opened = false;
    void Open() {
        // A promise can be fulfilled only once; a second set_value would throw, and the destructor
        // calls Open again after a test has done so.
        if (!opened) gate.set_value();
        opened = true;
    }
    // A failed check never leaves the mixer's worker waiting.
    ~GatedClip() { Open(); }
    explicit GatedClip(float seconds) {
        // The frame count is given up front, before any samples exist: 20 seconds at 8000 Hz is
        // 160000 frames.
        int frames = int(seconds * 8000);
        auto wait = open;
        clip = std::make_shared<AudioClip>("music", 8000, 1, frames, [wait, frames] {
            wait.wait();
            return std::vector<int16_t>(size_t(frames), 1000);
        });
    }
};

TEST_F(audio_sdl_mixer, MusicStillBeingMadePlaysWhenMadeWithoutHoldingTheCaller) {
    // A local of the test body, so it is destroyed, and its gate opened, before the fixture's
    // mixer goes.
    GatedClip music(20.0f);
    AudioSourceChannel channel = mixer->OpenSourceChannel();
    AudioVoiceId voice = mixer->PlayOnSource(channel, music.clip, 1.0f, true);  // returns at once
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(mixer->IsPlaying(voice));
    // The volume change and the update arrive while there are no samples yet; the waiting voice
    // must survive both.
    mixer->SetVolume(voice, 0.5f);
    mixer->Update();
    EXPECT_TRUE(mixer->IsPlaying(voice));
    music.Open();
    // Comes after Open, since making the samples waits on the gate and would block this thread for
    // good.
    music.clip->Prepare();
    mixer->Update();
    EXPECT_TRUE(mixer->IsPlaying(voice));  // now on the mixer, under the same id
    mixer->Stop(voice);
    EXPECT_FALSE(mixer->IsPlaying(voice));
}

TEST_F(audio_sdl_mixer, AVoiceStoppedOrReplacedBeforeItsClipIsMadeNeverSounds) {
    GatedClip music(20.0f);
    AudioSourceChannel channel = mixer->OpenSourceChannel();
    AudioVoiceId stopped = mixer->PlayOnSource(channel, music.clip, 1.0f, true);
    mixer->Stop(stopped);
    EXPECT_FALSE(mixer->IsPlaying(stopped));
    AudioVoiceId replaced = mixer->PlayOnSource(channel, music.clip, 1.0f, true);
    AudioVoiceId effect = mixer->PlayOnSource(channel, TestClip("effect", 20.0f), 1.0f, false);
    EXPECT_FALSE(mixer->IsPlaying(replaced));
    EXPECT_TRUE(mixer->IsPlaying(effect));
    AudioVoiceId shot = mixer->PlayOneShot(music.clip, 1.0f);
    EXPECT_TRUE(mixer->IsPlaying(shot));
    // The third way to end a waiting voice, after Stop and replacement; it also ends effect, which
    // has its samples.
    mixer->StopAll();
    music.Open();
    music.clip->Prepare();
    // The first update after the samples exist, when a forgotten waiting voice would be started.
    mixer->Update();
    for (AudioVoiceId v : {stopped, replaced, effect, shot}) EXPECT_FALSE(mixer->IsPlaying(v));
}
