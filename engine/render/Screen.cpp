/*
 * Holds the screen's size, mode, usable area and safe insets in the current EngineServices, and
 * routes requests to change them. Set calls ask the host when there is one, while Report calls
 * store what is really in effect, so the getters follow the reports and not the requests.
 */
#include "engine/render/Screen.h"

#include "engine/core/EngineServices.h"

#include <algorithm>

namespace engine {

namespace {
struct ScreenState {
    int width = 540;
    int height = 960;
    bool fullScreen = false;
    Resolution usable{0, 0, 60};
    SafeInsets safe;
    Screen::ResolutionHandler host;
    std::function<std::vector<Resolution>()> modes;
};
ScreenState& ScreenData() {
    return EngineServices::Current().Get<ScreenState>();
}
}  // namespace

int Screen::width() { return ScreenData().width; }
int Screen::height() { return ScreenData().height; }
bool Screen::fullScreen() { return ScreenData().fullScreen; }
Resolution Screen::currentResolution() { return {ScreenData().width, ScreenData().height, 60}; }

std::vector<Resolution> Screen::resolutions() { return ScreenData().modes ? ScreenData().modes() : std::vector<Resolution>{}; }

Resolution Screen::usableDisplaySize() {
    return ScreenData().usable;
}

SafeInsets Screen::safeInsets() {
    return ScreenData().safe;
}

void Screen::ReportSafeInsets(SafeInsets insets) {
    // Negative insets become 0, so the safe area cannot reach beyond the screen.
    auto clamp = [](int v) { return std::max(0, v); };
    ScreenData().safe = {clamp(insets.left), clamp(insets.right), clamp(insets.top), clamp(insets.bottom)};
}

void Screen::ReportUsableDisplaySize(int width, int height) {
    ScreenData().usable = {std::max(0, width), std::max(0, height), 60};
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    width = std::max(1, width);
    height = std::max(1, height);
    // With a host the stored size stays as it was until ReportSize is called; without one the
    // request takes effect at once.
    if (ScreenData().host) {
        ScreenData().host(width, height, fullScreen);
        return;
    }
    ReportSize(width, height, fullScreen);
}

void Screen::SetFullScreen(bool fullScreen) { SetResolution(ScreenData().width, ScreenData().height, fullScreen); }

void Screen::SetHost(ResolutionHandler handler, std::function<std::vector<Resolution>()> modes) {
    ScreenData().host = std::move(handler);
    ScreenData().modes = std::move(modes);
}

void Screen::ClearHost() {
    ScreenData().host = nullptr;
    ScreenData().modes = nullptr;
}

void Screen::ReportSize(int width, int height, bool fullScreen) {
    // The floor of 1 means that width and height read back as at least one pixel, whatever is
    // reported.
    ScreenData().width = std::max(1, width);
    ScreenData().height = std::max(1, height);
    ScreenData().fullScreen = fullScreen;
}

void Screen::Reset() {
    // The host goes too, so later SetResolution calls change only the stored values until SetHost
    // is called again.
    ClearHost();
    ReportUsableDisplaySize(0, 0);
    ReportSafeInsets({});
    ReportSize(540, 960, false);
}

}  // namespace engine
