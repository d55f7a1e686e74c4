/*
 * Sets the window's size and full-screen state and fits the main camera's viewport to the chosen
 * shape. FillResolutions builds the list and its dropdown labels in one order, and
 * ResolutionOptionChange uses a position in that list to call Resize. Resize and ToggleFullscreen
 * refit the camera one frame later. Update refits it when it sees that the size or mode has
 * changed, whatever the cause.
 */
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
    // windowed_ is the size restored on leaving full screen.
    windowed_ = engine::Screen::currentResolution();
    seen_ = windowed_;
    seenFullScreen_ = engine::Screen::fullScreen();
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
    // A usable area of 1920 x 1080 leaves 1040 for the height, so 540 x 960 is the largest preset
    // offered.
    resolutions = PortraitSizesFitting(area.width, area.height - (fromDisplay ? kWindowFrame : 0));
    // The size the window has now is a choice too, so the chooser can show it.
    const engine::Resolution now = engine::Screen::currentResolution();
    // Leaves out the third field, which the presets fix at 60, so it cannot cause a duplicate
    // entry.
    auto same = [&now](const engine::Resolution& r) {
        return r.width == now.width && r.height == now.height;
    };
    auto found = std::find_if(resolutions.begin(), resolutions.end(), same);
    if (found == resolutions.end()) {
        // Keeps the list ascending by area: 600 x 1000 (600000) goes between 540 x 960 (518400)
        // and 630 x 1120 (705600). The products are 64-bit so that large sizes do not overflow.
        auto at = std::find_if(resolutions.begin(), resolutions.end(), [&now](const engine::Resolution& r) {
            return int64_t(r.width) * r.height > int64_t(now.width) * now.height;
        });
        // Inserting invalidates the old iterators, so found takes the returned one.
        found = resolutions.insert(at, now);
    }
    currentResoultionIndex = int(found - resolutions.begin());
    std::vector<std::string> labels;
    for (const auto& r : resolutions) labels.push_back(Label(r));
    for (auto& dropdown : resolutionDropdowns) {
        if (!dropdown) continue;
        dropdown->ClearOptions();
        dropdown->AddOptions(labels);
        // A dropdown bound to ResolutionOptionChange would otherwise resize the window during a
        // mere refill.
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
    // Entering full screen twice would overwrite windowed_ with the full-screen size.
    if (isFullScreen == engine::Screen::fullScreen()) return;
    if (isFullScreen) {
        // Read before the switch, while the current resolution is still the window's.
        windowed_ = engine::Screen::currentResolution();
        // Full screen keeps the picture the window had, with bars on a display of another shape.
        if (targetAspect_ <= 0) targetAspect_ = float(windowed_.width) / float(windowed_.height);
        engine::Screen::SetFullScreen(true);
    } else {
        engine::Screen::SetResolution(windowed_.width, windowed_.height, false);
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
    // Without a chosen shape, fitting would reset the camera's rectangle to the whole screen.
    if (targetAspect_ > 0) FitCamera();
}

void ResolutionManager::FitCamera() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    cam->rect = FitViewport(targetAspect_, float(engine::Screen::width()), float(engine::Screen::height()));
}

}  // namespace game
