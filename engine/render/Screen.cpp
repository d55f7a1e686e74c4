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
ScreenState& S() {
    return EngineServices::Current().Get<ScreenState>();
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
bool Screen::fullScreen() { return S().fullScreen; }
Resolution Screen::currentResolution() { return {S().width, S().height, 60}; }

std::vector<Resolution> Screen::resolutions() { return S().modes ? S().modes() : std::vector<Resolution>{}; }

Resolution Screen::usableDisplaySize() {
    return S().usable;
}

SafeInsets Screen::safeInsets() {
    return S().safe;
}

void Screen::ReportSafeInsets(SafeInsets insets) {
    auto clamp = [](int v) { return std::max(0, v); };
    S().safe = {clamp(insets.left), clamp(insets.right), clamp(insets.top), clamp(insets.bottom)};
}

void Screen::ReportUsableDisplaySize(int width, int height) {
    S().usable = {std::max(0, width), std::max(0, height), 60};
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (S().host) {
        S().host(width, height, fullScreen);
        return;
    }
    ReportSize(width, height, fullScreen);
}

void Screen::SetFullScreen(bool fullScreen) { SetResolution(S().width, S().height, fullScreen); }

void Screen::SetHost(ResolutionHandler handler, std::function<std::vector<Resolution>()> modes) {
    S().host = std::move(handler);
    S().modes = std::move(modes);
}

void Screen::ClearHost() {
    S().host = nullptr;
    S().modes = nullptr;
}

void Screen::ReportSize(int width, int height, bool fullScreen) {
    S().width = std::max(1, width);
    S().height = std::max(1, height);
    S().fullScreen = fullScreen;
}

void Screen::Reset() {
    ClearHost();
    ReportUsableDisplaySize(0, 0);
    ReportSafeInsets({});
    ReportSize(540, 960, false);
}

}  // namespace engine
