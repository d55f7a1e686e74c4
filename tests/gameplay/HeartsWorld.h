/*
 * Builds a fresh runtime for each test, with its own data directory, a fixed random seed and a
 * fixed frame length, then starts the first scene and calls Init on the game manager. Tests change
 * the game through gm and let time pass with Seconds. The remaining helpers read the icons, count
 * text and reward controls from the live scene objects, so they report what is displayed rather
 * than the life counter.
 */
#pragma once
// The real main scene, headless, with a game started: hearts as the player sees them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scene/MainScene.h"
#include "gameplay/GameManager.h"
#include "services/AdSdk.h"
#include "services/HostActivity.h"
#include "services/NativeMessageReceiver.h"
#include "game/GameStartup.h"

namespace heartstest {

class HeartsWorld : public ::testing::Test {
protected:
    // Seconds of one headless frame: 50 frames make one second.
    static constexpr float kFrame = 0.02f;

    // Before the scene: a test may attach a host first (a phone build).
    virtual void AttachHost() {}

    void SetUp() override {
        // The process id and test name keep tests in parallel processes from sharing preferences.
        // The directory is emptied first in case an earlier run left one of the same name.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("mb_hearts_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir_);
        engine::Preferences::SetDataDirectory(dataDir_);
        engine::Random::InitState(99);
        AttachHost();
        services::AdSdk::Reset();
        services::NativeMessageReceiver::Clear();
        rt = std::make_unique<engine::Runtime>(engine::RuntimeOptions{.headlessFrameDelta = kFrame});
        game::InstallSubsystems();
        game::StartFirstScene(*rt);
        // A frame runs before the instance is read. If it is still null, the assertion ends the
        // set-up before Init would dereference it.
        rt->RunFrames(1);
        gm = game::GameManager::instance.get();
        ASSERT_NE(gm, nullptr);
        gm->Init();
        Seconds(0.6f);  // the first held piece hangs still above the bowl
    }

    void TearDown() override {
        // The runtime goes first, while the host, the ad state and the preferences are still in
        // place. The directory is deleted last, once the preferences no longer point to it.
        rt.reset();
        services::HostActivity::SetCurrent(nullptr);
        services::AdSdk::Reset();
        services::NativeMessageReceiver::Clear();
        engine::Preferences::SetDataDirectory({});
        std::filesystem::remove_all(dataDir_);
    }

    // Rounds to the nearest frame: 0.3 / 0.02 may come out just below 15, and adding 0.5 keeps the
    // cast from cutting it to 14. Frames run whatever the time scale is.
    void Seconds(float s) { rt->RunFrames(int(s / kFrame + 0.5f)); }

    engine::GameObject* Icon(int i) const { return gm->lifeUI->transform().GetChild(i)->gameObject(); }
    float ScaleOf(int i) const { return Icon(i)->transform().localScale().x; }
    // Tweens are looked up by their id, which is built from the icon index: "lifeIcon2" for icon
    // 2.
    bool Tweening(int i) const { return engine::Tweens::IsTweening("lifeIcon" + std::to_string(i)); }
    // Which icons are shown, as a string of 0/1 from icon 0 on.
    std::string Shown() const {
        std::string out;
        for (int i = 0; i < gm->Limit(); ++i) out += Icon(i)->activeSelf() ? '1' : '0';
        return out;
    }
    bool CountShown() const { return gm->lifeText->gameObject()->activeSelf(); }
    float RewardBtnX() const { return gm->rewardBtn->transform()->localPosition().x; }

    // A control of the heart offer by name.
    engine::Button* OfferControl(std::string_view name) const {
        // Returns the first button whose object has this name, or null if there is none.
        for (auto* b : gm->rewardCanvas->GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject()->name() == name) return b;
        return nullptr;
    }

    // A member of the fixture, so it exists before SetUp begins and after TearDown ends, spanning
    // the whole life of rt.
    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> rt;
    // Not owned; taken from GameManager::instance during SetUp.
    game::GameManager* gm = nullptr;

private:
    std::filesystem::path dataDir_;
};

}  // namespace heartstest
