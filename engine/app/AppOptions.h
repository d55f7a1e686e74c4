#pragma once
#include <filesystem>

#include "engine/app/WindowOptions.h"

namespace engine {

struct AppOptions {
    WindowOptions window;
    // No window at all: fixed frame delta, nothing drawn unless a screenshot is asked for.
    bool headless = false;
    // Frames to run before Run returns (-1: until the window closes or quit is requested).
    int maxFrames = -1;
    // Frame pacing when the display does not pace us (no vsync, dummy drivers).
    float targetFps = 60.0f;
    // A screenshot of frame `screenshotFrame` (1 = the first frame) written as PNG.
    std::filesystem::path screenshot;
    int screenshotFrame = 1;
};

}  // namespace engine
