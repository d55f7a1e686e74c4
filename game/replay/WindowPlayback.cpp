#include "game/replay/WindowPlayback.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/app/KeyEvent.h"
#include "engine/app/PlatformPointerEvent.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameApp.h"
#include "game/scene/SceneParts.h"
#include "input/desktop/DesktopInput.h"
#include "screens/LocalizedText.h"
#include "screens/UiBoxes.h"

namespace game::replay {

namespace {

// Over everything the game shows, the loading screen too.
constexpr int kSortingOrder = 120;
constexpr const char* kCanvasName = "ReplayControls";
constexpr float kTrackHeight = 12;
constexpr float kNoticeHeight = 84;
// Frames between two looks at where the game's controls are (they move only with the
// screen's shape or the chosen layout).
constexpr int kPlaceEvery = 30;

engine::Color Ink(float alpha) {
    engine::Color c = engine::Color::FromHex(0x3A2418);
    c.a = alpha;
    return c;
}

// A node stretched between two anchors of its parent, `inset` units in from each side.
engine::GameObject* Stretched(const std::string& name, engine::GameObject* parent, engine::Vector2 anchorMin,
                              engine::Vector2 anchorMax, engine::Vector2 inset, engine::Vector2 offset = {}) {
    engine::GameObject* go = scene::UiNode(name, parent, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* rect = go->GetComponent<engine::RectTransform>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetSizeDelta({-2 * inset.x, -2 * inset.y});
    rect->SetAnchoredPosition(offset);
    return go;
}

// A text filling its node, kept in the run's language.
LocalizedText* Label(const std::string& name, engine::GameObject* parent, int fontSize, const std::string& entry,
                     std::vector<std::string> args = {}) {
    engine::Text* text = scene::UiText(name, parent, "", fontSize, {0.5f, 0.5f}, {0, 0}, {0, 0},
                                       engine::TextAnchor::MiddleCenter, engine::Color::white());
    auto* rect = text->gameObject()->GetComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    scene::Localized(text, entry, std::move(args));
    return text->gameObject()->GetComponent<LocalizedText>();
}

// Nothing of the bar takes a pointer from the UI event system (see the header).
void NoPointerTargets(engine::GameObject* root) {
    for (engine::Graphic* g : root->GetComponentsInChildren<engine::Graphic>(true)) g->raycastTarget = false;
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
    engine::GameObject* canvas = scene::UiCanvas(kCanvasName, kSortingOrder);
    engine::DontDestroyOnLoad(canvas);
    engine::GameObject* bar = scene::UiNode("Bar", canvas, {0.5f, 0}, {0, 0}, {0, kBarHeight});
    bar_ = bar->GetComponent<engine::RectTransform>();
    bar_->SetAnchorMin({0, 0});
    bar_->SetAnchorMax({1, 0});
    bar_->SetPivot({0.5f, 0});
    scene::UiPanel("Back", bar, Ink(0.75f));
    engine::GameObject* track = scene::UiNode("Track", bar, {0, 0}, {0, 0}, {0, kTrackHeight});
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
    // The halves a tap works: pause on the left, speed on the right; each says what it
    // shows above what it does.
    const engine::Vector2 inset{16, kTrackHeight / 2 + 4};
    engine::GameObject* pause = Stretched("Pause", bar, {0, 0}, {0.5f, 1}, inset, {0, -kTrackHeight / 2});
    engine::GameObject* speed = Stretched("Speed", bar, {0.5f, 0}, {1, 1}, inset, {0, -kTrackHeight / 2});
    scene::UiPanel("Divider", Stretched("Edge", speed, {0, 0.15f}, {0, 0.85f}, {0, 0}), engine::Color(1, 1, 1, 0.2f))
        ->gameObject()
        ->GetComponent<engine::RectTransform>()
        ->SetSizeDelta({2, 0});
    state_ = Label("State", Stretched("Top", pause, {0, 0.45f}, {1, 1}, {0, 0}), 36, "replay.playing");
    stateHint_ = Label("Hint", Stretched("Bottom", pause, {0, 0}, {1, 0.45f}, {0, 0}), 24, "replay.pauseHint");
    speedText_ = Label("Speed", Stretched("Top", speed, {0, 0.45f}, {1, 1}, {0, 0}), 36, "replay.speed", {"1"});
    speedHint_ = Label("Hint", Stretched("Bottom", speed, {0, 0}, {1, 0.45f}, {0, 0}), 24, "replay.speedHint");
    if (player_.foreignBuild()) {
        // With the bar, wherever it goes: clear of the game's own interface (see Place).
        engine::GameObject* notice = scene::UiNode("Notice", bar, {0.5f, 1}, {0, 0}, {0, kNoticeHeight});
        notice_ = notice->GetComponent<engine::RectTransform>();
        scene::UiPanel("Back", notice, engine::Color::FromHex(0x8A3B12));
        Label("Text", Stretched("Line", notice, {0, 0}, {1, 1}, {16, 4}), 28, "replay.otherBuild",
              {player_.header().buildVersion});
    }
    NoPointerTargets(canvas);
    Place();
    // Again once the first frame has laid the game's interface out.
    untilPlace_ = 2;
    UpdateBar();
}

void WindowPlayback::Place() {
    // Across the play field (the whole width of a phone's screen, the middle column of a wide
    // one), just above the on-screen controls that lie under it, so none is covered.
    const float width = float(engine::Screen::width()), height = float(engine::Screen::height());
    const engine::Rect field = FieldScreenRect();
    float bottom = field.y;
    float gapLeft = field.x, gapRight = field.xMax();
    for (const UiBox& box : CollectUiBoxes()) {
        if (box.kind != UiBox::Kind::Control || box.canvas == kCanvasName) continue;
        // The invisible pad over the whole field takes drags, not the eye.
        if (box.rect.height > field.height / 2) continue;
        if (box.rect.xMax() <= field.x || box.rect.x >= field.xMax()) continue;
        if (box.rect.y + box.rect.height / 2 > field.y + field.height / 3) continue;
        bottom = std::max(bottom, box.rect.yMax() + 2);
        // The free stretch between the controls left and right of the field's middle.
        const float middle = field.x + field.width / 2;
        if (box.rect.xMax() <= middle)
            gapLeft = std::max(gapLeft, box.rect.xMax());
        else if (box.rect.x >= middle)
            gapRight = std::min(gapRight, box.rect.x);
        else
            gapLeft = gapRight = middle;
    }
    bar_->SetAnchorMin({field.x / width, bottom / height});
    bar_->SetAnchorMax({field.xMax() / width, bottom / height});
    bar_->SetAnchoredPosition({0, 0});
    bar_->SetSizeDelta({0, kBarHeight});
    if (notice_) PlaceNotice(field, bottom, gapLeft, gapRight);
    placedWidth_ = engine::Screen::width();
    placedHeight_ = engine::Screen::height();
    untilPlace_ = kPlaceEvery;
}

void WindowPlayback::PlaceNotice(const engine::Rect& field, float barBottom, float gapLeft, float gapRight) {
    // Canvas units to pixels, as the canvas scales the bar.
    const engine::Canvas* canvas = bar_->gameObject()->GetComponentInParent<engine::Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const float margin = 8 * scale;
    const float below = barBottom - field.y - 2 * margin;
    const float gap = gapRight - gapLeft - 2 * margin;
    if (below >= kNoticeHeight * scale && gap >= field.width / 3) {
        // Raised above the controls, the bar leaves room under it between them (a phone's
        // screen): the notice goes there rather than over the bowl.
        notice_->SetAnchorMin({(gapLeft + margin - field.x) / field.width, 0});
        notice_->SetAnchorMax({(gapRight - margin - field.x) / field.width, 0});
        notice_->SetPivot({0.5f, 1});
        notice_->SetAnchoredPosition({0, -margin / scale});
        notice_->SetSizeDelta({0, std::min(below / scale, 2 * kNoticeHeight)});
    } else {
        // On top of the bar, as wide as it.
        notice_->SetAnchorMin({0, 1});
        notice_->SetAnchorMax({1, 1});
        notice_->SetPivot({0.5f, 0});
        notice_->SetAnchoredPosition({0, 0});
        notice_->SetSizeDelta({0, kNoticeHeight});
    }
}

void WindowPlayback::UpdateBar() {
    if (--untilPlace_ <= 0 || engine::Screen::width() != placedWidth_ || engine::Screen::height() != placedHeight_)
        Place();
    const float progress = float(player_.progress());
    fill_->SetAnchorMax({progress, 1});
    fill_->SetSizeDelta({0, 0});
    // 0 playing, 1 paused, 2 ended; times ten, the speed.
    const bool ended = player_.finished();
    const int shown = (ended ? 2 : paused_ ? 1 : 0) * 10 + speed_;
    if (shown == shown_) return;
    shown_ = shown;
    state_->SetEntry(ended ? "replay.ended" : paused_ ? "replay.paused" : "replay.playing");
    stateHint_->SetEntry(ended ? "replay.closeHint" : paused_ ? "replay.resumeHint" : "replay.pauseHint");
    speedText_->SetEntry("replay.speed", {std::to_string(speed_)});
}

void WindowPlayback::SetPaused(bool paused) {
    paused_ = paused;
    UpdateBar();
}

void WindowPlayback::SetSpeed(int speed) {
    speed_ = speed >= 4 ? 4 : speed >= 2 ? 2 : 1;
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
    // The bar's edges in pixels, as its canvas scales it at this screen.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const engine::Vector3& corner : bar_->GetWorldCorners()) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        bottom = std::min(bottom, corner.y);
        top = std::max(top, corner.y);
    }
    if (e.position.y > top || e.position.y < bottom || e.position.x < left || e.position.x > right) return;
    if (e.position.x < (left + right) / 2)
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
    NoPointerTargets(canvas);
}

}  // namespace game::replay
