/*
 * Plain settings for the desktop window, each with a default that a caller may override.
 */
#pragma once
#include <string>

namespace engine {

struct WindowOptions {
    std::string title = "Melon Bowl";
    // Portrait 9:16.
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool fullScreen = false;
    bool vsync = true;
};

}  // namespace engine
