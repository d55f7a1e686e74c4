#pragma once
// A headless runtime with the input framework started and an empty scene, stepped one
// frame at a time, with a plain control that posts what the test tells it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UISystem.h"
#include "input/registry/InputBase.h"
#include "input/registry/InputCtrl.h"
#include "input/registry/InputTimer.h"
#include "input/registry/InputStartup.h"

namespace inputtest {

using game::InputCtrl;
using game::InputState;
using game::InputValue;

// Posts on request; its release posts false.
class Poster : public engine::ComponentT<Poster, game::InputBase> {
public:
    std::string key = "Key";
    const std::string& InputKey() const override { return key; }
    void SetInputKey(std::string k) override { key = std::move(k); }
    void Release() override {
        ++releases;
        PostValue(InputState::Release, false);
    }
    int releases = 0;
};

struct InputWorld {
    engine::LogCapture log;
    // One physics step per frame.
    std::unique_ptr<engine::Runtime> rt =
        std::make_unique<engine::Runtime>(engine::RuntimeOptions{.headlessFrameDelta = 0.02f});
    engine::UISystem& ui = rt->System<engine::UISystem>();

    // `build` fills the first scene (after the framework's start-up).
    explicit InputWorld(std::function<void()> build = {}) {
        ui.SetScreenSize(engine::Vector2(800, 600));
        rt->scenes().AddBuildScene("Test.scene", [build](engine::Scene&) {
            if (build) build();
        });
        game::InputStartup::Install();
        rt->Start("Test");
    }

    void Frame(int n = 1) { rt->RunFrames(n); }
    // A pointer event at a screen point, delivered in the next frame's event-system update.
    static void Queue(engine::PointerEvent::Kind kind, engine::Vector2 screen, int id = 0) {
        engine::EventSystem::QueuePointer({.kind = kind, .pointerId = id, .position = screen});
    }
    int cur() const { return InputCtrl::CurrentFrame(); }

    static Poster* MakePoster(const std::string& key, engine::GameObject* parent = nullptr) {
        auto* p = engine::GameObject::Create("Poster_" + key, parent)->AddComponent<Poster>();
        p->key = key;
        return p;
    }
    // The key's latest record, or null.
    static const InputCtrl::Data* Latest(const std::string& key) {
        auto it = InputCtrl::memo.find(key);
        return it == InputCtrl::memo.end() ? nullptr : it->second.data.get();
    }
    static const InputCtrl::Data* Previous(const std::string& key) {
        auto it = InputCtrl::memo.find(key);
        return it == InputCtrl::memo.end() ? nullptr : it->second.preData.get();
    }
};

struct InputFixture : ::testing::Test, InputWorld {};

}  // namespace inputtest
