#include "game/GameApp.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/app/UiPointerBridge.h"
#include "game/scene/MainScene.h"
#include "input/desktop/DesktopInput.h"
#include "services/Application.h"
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
    r.headlessFrameDelta = options.frameDelta;
    return r;
}

engine::AppOptions AppOptionsFor(const GameAppOptions& options) {
    engine::AppOptions a;
    a.headless = options.headless;
    a.window.fullScreen = options.fullScreen;
    a.maxFrames = options.maxFrames;
    a.screenshot = options.screenshot;
    a.screenshotFrame = options.screenshotFrame > 0 ? options.screenshotFrame : options.maxFrames;
    return a;
}

}  // namespace

GameApp::GameApp(GameAppOptions options)
    : options_(std::move(options)),
      runtime_(std::make_unique<engine::Runtime>(RuntimeOptionsFor(options_))),
      app_(std::make_unique<engine::App>(*runtime_, AppOptionsFor(options_))) {}

GameApp::~GameApp() {
    if (quitToken_) services::Application::quitRequested().Unsubscribe(quitToken_);
    if (app_) {
        app_->SetPointerInput(nullptr);
        app_->SetKeyInput(nullptr);
        app_->SetGamepadInput(nullptr);
    }
}

void GameApp::Start() {
    services::Application::ResetQuitRequest();
    // The host bridge's quit (and any other quit request) ends the window's loop.
    quitToken_ = services::Application::quitRequested().Subscribe([this] { app_->RequestQuit(); });
    if (app_->Open()) {
        // Mouse and touch reach the producers first (the mouse over the field drags the
        // piece), then the UI toolkit; keys and gamepad go to their producers.
        pointer_ = std::make_unique<engine::UiPointerBridge>();
        auto& desktop = runtime_->System<DesktopInput>();
        desktop.mouse().SetNext(pointer_.get());
        app_->SetPointerInput(&desktop.mouse());
        app_->SetKeyInput(&desktop.keyboard());
        app_->SetGamepadInput(&desktop.gamepad());
        engine::AudioSystem::UseDevice();
    } else {
        if (options_.requireWindow && !options_.headless) return;
        engine::AudioSystem::UseNull();
    }
    RegisterMainScene(runtime_->scenes());
    runtime_->Start(kMainSceneName);
    if (options_.autoStartDelay >= 0) {
        auto* starter = engine::GameObject::Create("FirstGameStarter")->AddComponent<FirstGameStarter>();
        starter->Invoke("Begin", options_.autoStartDelay);
    }
}

int GameApp::Run() {
    return app_->Run();
}

}  // namespace game
