#include "game/GameApp.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/scene/MainScene.h"
#include "gameplay/GameManager.h"

namespace game {

namespace {

// Starts the first game of normal mode, standing in for the title screen's intro.
class FirstGameStarter : public engine::BehaviourT<FirstGameStarter> {
public:
    void Begin() {
        if (GameManager* gm = GameManager::instance.get()) {
            // What the tap on the start piece does first.
            if (gm->mainScreenCanvas) gm->mainScreenCanvas->SetActive(false);
            gm->GameSet_firstStart_ByMode();
            gm->Init();
        }
        engine::Destroy(gameObject());
    }
    const engine::MethodTable* Methods() const override {
        static const engine::MethodTable table = engine::MethodTable().Add("Begin", &FirstGameStarter::Begin);
        return &table;
    }
};

engine::RuntimeOptions RuntimeOptionsFor(const GameAppOptions& options) {
    engine::RuntimeOptions r;
    r.fixedFrameDelta = options.headless;
    return r;
}

}  // namespace

GameApp::GameApp(GameAppOptions options)
    : options_(options), runtime_(std::make_unique<engine::Runtime>(RuntimeOptionsFor(options))) {}

GameApp::~GameApp() = default;

void GameApp::Start() {
    if (options_.headless)
        engine::AudioSystem::UseNull();
    else
        engine::AudioSystem::UseDevice();
    RegisterMainScene(runtime_->scenes());
    runtime_->Start(kMainSceneName);
    if (options_.autoStartDelay >= 0) {
        auto* starter = engine::GameObject::Create("FirstGameStarter")->AddComponent<FirstGameStarter>();
        starter->Invoke("Begin", options_.autoStartDelay);
    }
}

}  // namespace game
