#include "game/GameApp.h"

#include <algorithm>

#include "engine/audio/AudioPump.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/StartupTrace.h"
#include "engine/app/UiPointerBridge.h"
#include "engine/render/SvgArtCache.h"
#include "engine/render/SvgRasterizer.h"
#include "game/scene/MainScene.h"
#include "game/scene/SceneParts.h"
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
    a.maxFrames = options.maxFrames;
    a.screenshot = options.screenshot;
    a.screenshotFrame = options.screenshotFrame > 0 ? options.screenshotFrame : options.maxFrames;
    return a;
}

}  // namespace

GameApp::GameApp(GameAppOptions options)
    // The start-up trace (bench/bench_startup) counts from here; the loader's time is before.
    : options_((engine::StartupTrace::MarkProgramStart(), std::move(options))),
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
    // A window plays the normal mode's music from its first frame and may switch to the
    // hard mode's: make both on a worker while the window opens and the scene is built.
    if (!options_.headless) PrepareAhead({scene::Clip("bgm"), scene::Clip("hardModeBgm")});
    // The host bridge's quit (and any other quit request) ends the window's loop.
    quitToken_ = services::Application::quitRequested().Subscribe([this] { app_->RequestQuit(); });
    bool windowOpen = false;
    {
        engine::StartupTrace::Scope trace("window");
        windowOpen = app_->Open();
    }
    if (windowOpen) {
        // Art is drawn for a 720x1280 screen: rasterize it at the window's size (never
        // above that), so textures are no larger than they are drawn.
        if (const engine::Window* window = app_->window()) {
            float fit = std::max(float(window->pixelWidth()) / 720.0f, float(window->pixelHeight()) / 1280.0f);
            engine::SvgRasterizer::SetRasterScale(std::min(1.0f, fit));
        }
        // Mouse and touch reach the producers first (the mouse over the field drags the
        // piece), then the UI toolkit; keys and gamepad go to their producers.
        pointer_ = std::make_unique<engine::UiPointerBridge>();
        auto& desktop = runtime_->System<DesktopInput>();
        desktop.mouse().SetNext(pointer_.get());
        app_->SetPointerInput(&desktop.mouse());
        app_->SetKeyInput(&desktop.keyboard());
        app_->SetGamepadInput(&desktop.gamepad());
        engine::AudioSystem::UseDevice();
        // Starts, once a frame, music that was still being made when it was played.
        runtime_->System<engine::AudioPump>();
    } else {
        engine::AudioSystem::UseNull();
    }
    // Art rasterized by the build is read first; art drawn at run time is kept in the
    // user's cache directory and read back at later starts.
#ifdef MB_BAKED_ART_DIR
    engine::SvgArtCache::SetShippedDirectory(MB_BAKED_ART_DIR);
#endif
    engine::SvgArtCache::SetDirectory(engine::SvgArtCache::UserDirectory("melonbowl"));
    {
        engine::StartupTrace::Scope trace("scene");
        RegisterMainScene(runtime_->scenes());
        runtime_->Start(kMainSceneName);
    }
    if (options_.autoStartDelay >= 0) {
        auto* starter = engine::GameObject::Create("FirstGameStarter")->AddComponent<FirstGameStarter>();
        starter->Invoke("Begin", options_.autoStartDelay);
    }
}

int GameApp::Run() {
    return app_->Run();
}

}  // namespace game
