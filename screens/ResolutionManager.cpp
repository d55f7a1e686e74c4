#include "screens/ResolutionManager.h"

#include <algorithm>
#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/Dropdown.h"

namespace game {

engine::Ref<ResolutionManager> ResolutionManager::instance;

namespace {

// Portrait 9:16 window sizes, smallest first.
constexpr int kPortraitSizes[][2] = {{360, 640},  {450, 800},  {540, 960},   {630, 1120},  {720, 1280},
                                     {810, 1440}, {900, 1600}, {1080, 1920}, {1440, 2560}, {2160, 3840}};
// A window's title bar and frame sit outside its size.
constexpr int kWindowFrame = 40;

// What a window may take: the display's usable area, or headless the screen itself.
engine::Resolution DisplayArea(bool& fromDisplay) {
    engine::Resolution usable = engine::Screen::usableDisplaySize();
    // Tells the caller which area it got, because the window frame is taken off a display's area
    // but not off the fallback.
    fromDisplay = usable.width > 0 && usable.height > 0;
    if (fromDisplay) return usable;
    return {engine::Screen::width(), engine::Screen::height(), 60};
}

std::string Label(const engine::Resolution& r) {
    return std::to_string(r.width) + " x " + std::to_string(r.height);
}

}  // namespace

// Gives the largest centred rectangle of the target shape, in fractions of the screen; a size or
// aspect that is not positive gives the whole screen.
engine::Rect ResolutionManager::FitViewport(float targetAspect, float screenWidth, float screenHeight) {
    if (targetAspect <= 0 || screenWidth <= 0 || screenHeight <= 0) return {0, 0, 1, 1};
    const float a = targetAspect;
    const float b = screenWidth / screenHeight;
    // A 9:16 target (0.5625) on 1920 x 1080 (1.778) gets a width of 0.316, starting at 0.342.
    if (a < b) return {(1 - a / b) / 2, 0, a / b, 1};  // the screen is wider: bars left and right
    // The same target on 1080 x 2400 (0.45) gets a height of 0.8, starting at 0.1. Equal shapes
    // also end here and fill the screen.
    return {0, (1 - b / a) / 2, 1, b / a};             // bars above and below
}

std::vector<engine::Resolution> ResolutionManager::PortraitSizesFitting(int width, int height) {
    std::vector<engine::Resolution> out;
    for (const auto& size : kPortraitSizes)
        if (size[0] <= width && size[1] <= height) out.push_back({size[0], size[1], 60});
    return out;
}

// Judged by shape alone: an area taller than it is wide counts, a square one does not.
bool ResolutionManager::IsPhoneScreen() {
    bool fromDisplay = false;
    engine::Resolution area = DisplayArea(fromDisplay);
    return area.height > area.width;
}

void ResolutionManager::Awake() {
    instance = this;
    seen_ = engine::Screen::currentResolution();
    seenFullScreen_ = engine::Screen::fullScreen();
    // Launched full screen, the window has no size of its own yet (0 x 0: the largest listed).
    windowed_ = seenFullScreen_ ? engine::Resolution{0, 0, 60} : seen_;
}

void ResolutionManager::Start() {
    FillResolutions();
}

void ResolutionManager::OnDestroy() {
    // Only the current holder clears the reference, so destroying another instance leaves it
    // intact.
    if (instance.get() == this) instance = nullptr;
}

const engine::MethodTable* ResolutionManager::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable()
            .Add("ResolutionOptionChange", &ResolutionManager::ResolutionOptionChange)
            .Add("ToggleFullscreen", &ResolutionManager::ToggleFullscreen)
            .Add("FillResolutions", &ResolutionManager::FillResolutions);
    return &table;
}

void ResolutionManager::FillResolutions() {
    bool fromDisplay = false;
    engine::Resolution area = DisplayArea(fromDisplay);
    // Only the game's own shape is offered: a full-screen or hand-resized window's size is
    // not a choice.
    resolutions = PortraitSizesFitting(area.width, area.height - (fromDisplay ? kWindowFrame : 0));
    // The chooser shows the window's size when it is listed, else the largest listed size
    // inside it; full screen, the size the window goes back to.
    const engine::Resolution window = engine::Screen::fullScreen() ? windowed_ : engine::Screen::currentResolution();
    currentResoultionIndex = window.width <= 0 ? std::max(0, int(resolutions.size()) - 1) : 0;
    for (size_t i = 0; i < resolutions.size(); ++i) {
        const engine::Resolution& r = resolutions[i];
        if (r.width <= window.width && r.height <= window.height) currentResoultionIndex = int(i);
    }
    std::vector<std::string> labels;
    for (const auto& r : resolutions) labels.push_back(Label(r));
    for (auto& dropdown : resolutionDropdowns) {
        if (!dropdown) continue;
        dropdown->ClearOptions();
        dropdown->AddOptions(labels);
        dropdown->SetValueWithoutNotify(currentResoultionIndex);
        dropdown->RefreshShownValue();
    }
}

void ResolutionManager::Resize(int setWidth, int setHeight) {
    if (setWidth <= 0 || setHeight <= 0) return;
    engine::Screen::SetResolution(setWidth, setHeight, engine::Screen::fullScreen());
    targetAspect_ = float(setWidth) / float(setHeight);
    // Stored in full screen too, so leaving it later gives the size last picked.
    windowed_ = {setWidth, setHeight, 60};
    StartCoroutine(FitNextFrame());
}

void ResolutionManager::ResolutionOptionChange(int index) {
    if (index < 0 || index >= int(resolutions.size())) return;
    currentResoultionIndex = index;
    Resize(resolutions[size_t(index)].width, resolutions[size_t(index)].height);
}

void ResolutionManager::ToggleFullscreen(bool isFullScreen) {
    if (isFullScreen == engine::Screen::fullScreen()) return;
    if (isFullScreen) {
        windowed_ = engine::Screen::currentResolution();
        // Full screen keeps the picture the window had, with bars on a display of another shape.
        if (targetAspect_ <= 0) targetAspect_ = float(windowed_.width) / float(windowed_.height);
        engine::Screen::SetFullScreen(true);
    } else if (windowed_.width > 0) {
        engine::Screen::SetResolution(windowed_.width, windowed_.height, false);
    } else {
        FillResolutions();
        if (resolutions.empty())
            engine::Screen::SetFullScreen(false);
        else
            engine::Screen::SetResolution(resolutions.back().width, resolutions.back().height, false);
    }
    StartCoroutine(FitNextFrame());
}

engine::Routine ResolutionManager::FitNextFrame() {
    // Gives the requested change a frame to show in the width and height that FitCamera reads.
    co_await engine::NextFrame{};
    FitCamera();
}

void ResolutionManager::Update() {
    const engine::Resolution now = engine::Screen::currentResolution();
    if (now == seen_ && engine::Screen::fullScreen() == seenFullScreen_) return;
    seen_ = now;
    seenFullScreen_ = engine::Screen::fullScreen();
    // A window resized by hand (or by the shell's full-screen keys) goes back to that size.
    if (!seenFullScreen_) windowed_ = now;
    if (targetAspect_ > 0) FitCamera();
    // The choosers follow the window, also while a settings panel stays open.
    FillResolutions();
}

void ResolutionManager::FitCamera() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    cam->rect = FitViewport(targetAspect_, float(engine::Screen::width()), float(engine::Screen::height()));
}

}  // namespace game
