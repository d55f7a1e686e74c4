#pragma once
// A headless world running the real main scene, built by the game's own builders, one
// 0.02 s frame (one physics step) at a time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/Preferences.h"
#include "game/scene/MainScene.h"
#include "gameplay/Animal.h"
#include "gameplay/GameManager.h"
#include "game/GameStartup.h"

namespace gameplaytest {

// Calls an operation in every physics step while it is held, as the pad controller does.
class StepDriver : public engine::BehaviourT<StepDriver> {
public:
    std::function<void()> action;
    int stepsLeft = 0;
    void FixedUpdate() override {
        if (stepsLeft <= 0 || !action) return;
        --stepsLeft;
        action();
    }
};

class GameWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("mb_gameplay_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir_);
        engine::Preferences::SetDataDirectory(dataDir_);
        engine::Random::InitState(1234);
        rt = std::make_unique<engine::Runtime>(engine::RuntimeOptions{.headlessFrameDelta = kFrame});
        game::InstallSubsystems();
        audio = engine::AudioSystem::Null();
        game::StartFirstScene(*rt);
        rt->RunFrames(1);
        gm = game::GameManager::instance.get();
        sound = game::SoundManager::instance.get();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(sound, nullptr);
        driver = engine::GameObject::Create("TestDriver")->AddComponent<StepDriver>();
    }

    void TearDown() override {
        rt.reset();
        engine::Preferences::SetDataDirectory({});
        std::filesystem::remove_all(dataDir_);
    }

    void Frames(int n) { rt->RunFrames(n); }
    void Seconds(float s) { rt->RunFrames(int(s / kFrame + 0.5f)); }

    // Sets up the play field as the title screen's first start does.
    void OpenField() {
        if (gm->gameplayScreen->activeSelf()) return;
        gm->mainScreenCanvas->SetActive(false);
        gm->GameSet_firstStart_ByMode();
    }

    // Starts a game on the play field and waits for its first held piece.
    void StartGame() {
        OpenField();
        gm->Init();
        Seconds(0.56f);
        ASSERT_TRUE(gm->grabBlock);
    }

    // Calls `action` in each of the next `steps` physics steps.
    void HoldFor(int steps, std::function<void()> action) {
        driver->action = std::move(action);
        driver->stepsLeft = steps;
        Frames(steps);
    }

    // A piece in play, made from the template of its level as a merge makes it.
    engine::GameObject* Piece(int level, engine::Vector3 pos, float degrees = 0, bool hard = false) {
        const auto& templates = hard ? gm->animalTemplates_hardMode : gm->animalTemplates;
        engine::GameObject* p = engine::Instantiate(*templates[size_t(level)], gm->blocks.get());
        p->transform().SetPosition(pos);
        p->transform().SetEulerZ(degrees);
        auto* animal = p->GetComponent<game::Animal>();
        animal->level = level;
        animal->isHardMode = hard;
        return p;
    }

    // Shown pieces under `blocks` of a level (any level when negative).
    std::vector<engine::GameObject*> Shown(int level = -1) const {
        std::vector<engine::GameObject*> out;
        for (auto& child : gm->blocks->children()) {
            if (!child->IsAlive() || !child->activeSelf()) continue;
            auto* animal = child->GetComponent<game::Animal>();
            if (level >= 0 && (!animal || animal->level != level)) continue;
            out.push_back(child.get());
        }
        return out;
    }

    // Runs frames until `done` holds, at most `limit` frames; returns whether it held.
    bool RunUntil(const std::function<bool()>& done, int limit = 500) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& r : audio->Played())
            if (r.clip == clip) ++n;
        return n;
    }
    std::vector<double> PlayTimes(const std::string& clip) const {
        std::vector<double> out;
        for (const auto& r : audio->Played())
            if (r.clip == clip) out.push_back(r.time);
        return out;
    }

    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> rt;
    engine::NullAudioBackend* audio = nullptr;
    game::GameManager* gm = nullptr;
    game::SoundManager* sound = nullptr;
    StepDriver* driver = nullptr;

private:
    std::filesystem::path dataDir_;
};

inline engine::PolygonCollider2D* ColliderOf(engine::GameObject* go) {
    return go->GetComponent<engine::PolygonCollider2D>();
}
inline engine::Rigidbody2D* BodyOf(engine::GameObject* go) {
    return go->GetComponent<engine::Rigidbody2D>();
}
inline int LevelOf(engine::GameObject* go) {
    return go->GetComponent<game::Animal>()->level;
}

}  // namespace gameplaytest
