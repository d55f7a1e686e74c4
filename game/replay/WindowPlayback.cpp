#include "game/replay/WindowPlayback.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/app/KeyEvent.h"
#include "engine/app/PlatformPointerEvent.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameApp.h"
#include "game/scene/SceneParts.h"
#include "input/desktop/DesktopInput.h"

namespace game::replay {

namespace {

// Over everything the game shows, the loading screen too.
constexpr int kSortingOrder = 120;
// The bar's height, canvas units of the 1080 x 1920 reference screen.
constexpr float kBarHeight = 120;

engine::Color Ink(float alpha) {
    engine::Color c = engine::Color::FromHex(0x3A2418);
    c.a = alpha;
    return c;
}

}  // namespace

WindowPlayback::WindowPlayback(GameApp& app, const Replay& replay)
    : app_(app),
      player_(replay, app.runtime(), &app.runtime().System<DesktopInput>().keyboard(),
              &app.runtime().System<DesktopInput>().mouse(), &app.runtime().System<DesktopInput>().gamepad()) {
    // The game takes the recorded screen at once, as it did; the window is asked to follow.
    player_.SetScreenHandler([](int width, int height, bool fullScreen) {
        engine::Screen::ReportSize(width, height, fullScreen);
        engine::Screen::SetResolution(width, height, fullScreen);
    });
    app.app().SetPointerInput(this);
    app.app().SetKeyInput(this);
    app.app().SetGamepadInput(nullptr);
    app.app().SetFrameHook([this](float& delta) { return Frame(delta); });
    BuildBar();
}

WindowPlayback::~WindowPlayback() {
    app_.app().SetFrameHook(nullptr);
    app_.app().SetPointerInput(nullptr);
    app_.app().SetKeyInput(nullptr);
}

void WindowPlayback::BuildBar() {
    engine::GameObject* canvas = scene::UiCanvas("ReplayControls", kSortingOrder);
    engine::DontDestroyOnLoad(canvas);
    engine::GameObject* bar = scene::UiNode("Bar", canvas, {0.5f, 0}, {0, kBarHeight / 2}, {0, kBarHeight});
    auto* barRect = bar->GetComponent<engine::RectTransform>();
    barRect->SetAnchorMin({0, 0});
    barRect->SetAnchorMax({1, 0});
    scene::UiPanel("Back", bar, Ink(0.75f));
    engine::GameObject* track = scene::UiNode("Track", bar, {0, 0}, {0, 0}, {0, 12});
    auto* trackRect = track->GetComponent<engine::RectTransform>();
    trackRect->SetAnchorMin({0, 1});
    trackRect->SetAnchorMax({1, 1});
    trackRect->SetPivot({0, 1});
    scene::UiPanel("Rest", track, engine::Color(1, 1, 1, 0.25f));
    engine::GameObject* fill = scene::UiNode("Done", track, {0, 0}, {0, 0}, {0, 0});
    fill_ = fill->GetComponent<engine::RectTransform>();
    fill_->SetAnchorMin({0, 0});
    fill_->SetAnchorMax({0, 1});
    fill_->SetPivot({0, 0.5f});
    scene::UiPanel("Fill", fill, engine::Color::FromHex(0xF2B33D));
    status_ = scene::UiText("Status", bar, "", 40, {0.5f, 0.5f}, {0, -6}, {1000, 90},
                            engine::TextAnchor::MiddleCenter, engine::Color::white());
    if (player_.foreignBuild()) {
        engine::GameObject* notice = scene::UiNode("Notice", canvas, {0.5f, 1}, {0, -70}, {1040, 120});
        scene::UiPanel("Back", notice, Ink(0.8f));
        scene::UiText("Text", notice,
                      "Recorded by another build (" + player_.header().buildVersion + "): it may play differently",
                      40, {0.5f, 0.5f}, {0, 0}, {1000, 110}, engine::TextAnchor::MiddleCenter,
                      engine::Color::white());
    }
    UpdateBar();
}

void WindowPlayback::UpdateBar() {
    const float progress = float(player_.progress());
    fill_->SetAnchorMax({progress, 1});
    fill_->SetSizeDelta({0, 0});
    std::string text;
    if (player_.finished())
        text = "Replay ended   Esc: close";
    else
        text = std::string(paused_ ? "Paused" : "Replay") + "  " + std::to_string(speed_) +
               "x   Space: pause   1 2 4: speed   Esc: close";
    status_->SetText(text);
}

void WindowPlayback::SetPaused(bool paused) {
    paused_ = paused;
    UpdateBar();
}

void WindowPlayback::SetSpeed(int speed) {
    speed_ = std::clamp(speed, 1, 4);
    UpdateBar();
}

bool WindowPlayback::Frame(float& delta) {
    if (paused_ || player_.finished()) {
        UpdateBar();
        return false;
    }
    // The extra frames of a faster speed first; the window's own step is the last one.
    for (int i = 1; i < speed_ && !player_.finished(); ++i) player_.Step();
    UpdateBar();
    if (player_.finished()) return false;
    player_.DeliverDue();
    delta = player_.frameDelta();
    return true;
}

void WindowPlayback::OnPointerEvent(const engine::PlatformPointerEvent& e) {
    // Only a press on the bar counts; the game sees none of the player's pointer.
    if (e.phase != engine::PointerPhase::Down) return;
    const float barPixels = float(engine::Screen::height()) * kBarHeight / 1920.0f;
    if (e.position.y > barPixels) return;
    if (e.position.x < float(engine::Screen::width()) / 2)
        SetPaused(!paused_);
    else
        SetSpeed(speed_ == 4 ? 1 : speed_ * 2);
}

void WindowPlayback::OnKeyEvent(const engine::KeyEvent& e) {
    if (!e.down || e.repeat) return;
    if (e.key == "Space" || e.key == "P")
        SetPaused(!paused_);
    else if (e.key == "1" || e.key == "2" || e.key == "4")
        SetSpeed(e.key[0] - '0');
    else if (e.key == "Escape") {
        backToTitle_ = true;
        app_.app().RequestQuit();
    }
}

void WindowPlayback::ShowProblem(const std::string& problem) {
    engine::GameObject* canvas = scene::UiCanvas("ReplayProblem", kSortingOrder);
    engine::DontDestroyOnLoad(canvas);
    engine::GameObject* box = scene::UiNode("Box", canvas, {0.5f, 1}, {0, -120}, {1040, 220});
    scene::UiPanel("Back", box, Ink(0.85f));
    scene::UiText("Text", box, problem, 36, {0.5f, 0.5f}, {0, 0}, {1000, 200}, engine::TextAnchor::MiddleCenter,
                  engine::Color::white());
}

}  // namespace game::replay
