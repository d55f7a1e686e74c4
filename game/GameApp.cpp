#include "game/GameApp.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/PreferredLocales.h"
#include "engine/app/UiPointerBridge.h"
#include "engine/audio/AudioPump.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/StartupTrace.h"
#include "engine/render/SvgArtCache.h"
#include "engine/render/SvgRasterizer.h"
#include "game/GameStartup.h"
#include "game/scene/SceneParts.h"
#include "screens/LocalizationManager.h"
#include "input/desktop/DesktopInput.h"
#include "input/game/ControlLayout.h"
#include "services/Application.h"
#include "gameplay/GameManager.h"

namespace game {

namespace {

// Starts the first game of normal mode at once, as the skipped intro would.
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
    r.fixedFrameDelta = options.headless && !options.givenFrameDeltas;
    r.headlessFrameDelta = options.frameDelta;
    return r;
}

engine::AppOptions AppOptionsFor(const GameAppOptions& options) {
    engine::AppOptions a;
    a.headless = options.headless;
    a.window.fullScreen = options.fullScreen;
    if (options.windowWidth > 0 && options.windowHeight > 0) {
        a.window.width = options.windowWidth;
        a.window.height = options.windowHeight;
    } else if (options.artScale > 0) {
        a.window.width = int(std::lround(720.0f * options.artScale));
        a.window.height = int(std::lround(1280.0f * options.artScale));
    }
    a.maxFrames = options.maxFrames;
    return a;
}

}  // namespace

std::string LanguageChoices() {
    std::string out;
    for (const char* code : LocalizationManager::kLocaleCodes) {
        if (!out.empty()) out += '|';
        out += code;
    }
    return out;
}

void CheckLanguageOption(std::string_view code) {
    if (LocalizationManager::IndexOfCode(code) < 0)
        throw engine::ArgumentException("--lang wants one of " + LanguageChoices() + ", not '" +
                                        std::string(code) + "'");
}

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
            engine::SvgRasterizer::SetRasterScale(options_.artScale > 0 ? options_.artScale : std::min(1.0f, fit));
        }
        // Mouse and touch reach the producers first (the mouse over the field drags the
        // piece), then the UI toolkit; keys and gamepad go to their producers.
        auto& desktop = runtime_->System<DesktopInput>();
        ConnectPointers();
        app_->SetPointerInput(&desktop.mouse());
        app_->SetKeyInput(&desktop.keyboard());
        app_->SetGamepadInput(&desktop.gamepad());
    } else if (options_.requireWindow && !options_.headless) {
        // The caller reports that no window could be opened.
        return;
    } else if (options_.windowPointers) {
        ConnectPointers();
    }
    if (options_.controlLayout) {
        // The command line's layout for this run, over the stored one, on every load.
        runtime_->scenes().sceneLoaded +=
            [layout = *options_.controlLayout](engine::Scene&, engine::LoadSceneMode) {
                if (ControlLayout* chooser = ControlLayout::Find()) chooser->ShowForRun(layout);
            };
    }
    // Everything else the game runs is listed, in order, in GameStartup.
    StartupOptions startup;
    startup.audio = windowOpen ? AudioOutput::Device : AudioOutput::Null;
    startup.locale = options_.locale;
    startup.systemLanguages = engine::PreferredLocales();
#ifdef MB_BAKED_ART_DIR
    startup.shippedArt = MB_BAKED_ART_DIR;
#endif
    startup.artCache = engine::SvgArtCache::UserDirectory("melonbowl");
    InstallSubsystems(startup);
    // Starts, once a frame, music that was still being made when it was played.
    if (windowOpen) runtime_->System<engine::AudioPump>();
    // A window launch starts in the empty boot scene behind the loading screen; headless
    // runs and quick starts go straight to the main scene.
    const bool splash = !options_.startFirstGame && (options_.launchSplash || !app_->headless());
    {
        engine::StartupTrace::Scope trace("scene");
        StartFirstScene(*runtime_, splash ? FirstScene::BehindLoadingScreen : FirstScene::Direct);
    }
    if (options_.startFirstGame) {
        // In the first frame's delayed calls, after every behaviour's first frame.
        auto* starter = engine::GameObject::Create("FirstGameStarter")->AddComponent<FirstGameStarter>();
        starter->Invoke("Begin", 0);
    }
}

void GameApp::ConnectPointers() {
    pointer_ = std::make_unique<engine::UiPointerBridge>();
    runtime_->System<DesktopInput>().mouse().SetNext(pointer_.get());
}

int GameApp::Run() {
    return app_->Run();
}

}  // namespace game
