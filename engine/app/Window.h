#pragma once
// The desktop window: an SDL2 window (portrait 9:16 by default, resizable) with a
// full-screen toggle, and the drawing back end on it.
#include <memory>
#include <string>

#include "engine/app/WindowOptions.h"
#include "engine/render/RenderBackend.h"

struct SDL_Window;

namespace engine {

class Window {
public:
    // Opens the window; null with `error` set to one line when it cannot be opened (no
    // display, no video driver). The caller can then run headless.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    uint32_t id() const;

    // The size in window coordinates (mouse positions) and in drawable pixels.
    int width() const;
    int height() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Drawable pixels per window coordinate (above 1 on high-density displays).
    float pixelScale() const;

    bool fullScreen() const;
    // Full screen on or off. Where the window cannot change (an X11 display without a
    // window manager keeps the window as it is while SDL takes on the display's size), the
    // request is undone once that shows, said once in the log, and later requests change
    // nothing: the game keeps drawing at the window's real size.
    void SetFullScreen(bool fullScreen);
    void ToggleFullScreen() { SetFullScreen(!fullScreen()); }
    // Called once a frame: checks a full-screen request against the window's real size;
    // true when it undid one (the screen's size changed back).
    bool SettleFullScreen();
    void SetSize(int width, int height);
    void SetTitle(const std::string& title);

    // A back end drawing into this window; the window must outlive it. The engine's own
    // rasterizer on the window's memory, redrawing only what changed, unless SDL's
    // renderers are asked for by name (SDL_RENDER_DRIVER=opengl ...) or the window has
    // no memory surface.
    std::unique_ptr<RenderBackend> CreateBackend(bool vsync) const;

private:
    explicit Window(SDL_Window* w) : window_(w) {}
    // The window's size as the display server has it; SDL's own where it cannot be asked.
    void RealSize(int& width, int& height) const;

    SDL_Window* window_;
    bool pending_ = false;  // a full-screen request not checked yet
    uint32_t pendingSince_ = 0;
    bool fixedSize_ = false;
};

}  // namespace engine
