#pragma once
// The size and mode of the game's screen (the window, or the headless surface). The
// desktop shell reports window changes here and carries out resolution requests.
#include <functional>
#include <vector>

namespace engine {

// Pixels at each edge of the screen that a notch, rounded corners or system bars cover.
struct SafeInsets {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    bool operator==(const SafeInsets&) const = default;
};

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
    bool operator==(const Resolution&) const = default;
};

class Screen {
public:
    static int width();
    static int height();
    static bool fullScreen();
    static Resolution currentResolution();
    // Display modes of the monitor (empty headless).
    static std::vector<Resolution> resolutions();
    // The part of the display a window may take, in pixels (the desktop minus its panels);
    // 0 x 0 when unknown (headless).
    static Resolution usableDisplaySize();
    // What the platform reports as covered at the screen's edges; none by default (SDL
    // reports nothing for a desktop window).
    static SafeInsets safeInsets();

    // Asks for a window size (and full-screen state); headless it takes effect at once,
    // with a window once the window has resized.
    static void SetResolution(int width, int height, bool fullScreen);
    static void SetFullScreen(bool fullScreen);

    // The shell's side: what the screen is now, and who carries out requests.
    using ResolutionHandler = std::function<void(int width, int height, bool fullScreen)>;
    static void SetHost(ResolutionHandler handler, std::function<std::vector<Resolution>()> modes = {});
    static void ClearHost();
    static void ReportSize(int width, int height, bool fullScreen);
    static void ReportUsableDisplaySize(int width, int height);
    static void ReportSafeInsets(SafeInsets insets);
    // Back to the headless default (540x960, windowed, no host).
    static void Reset();
};

}  // namespace engine
