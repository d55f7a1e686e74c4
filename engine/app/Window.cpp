#include "engine/app/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/WindowSurfaceBackend.h"
// Last: on X11 it brings Xlib's macros.
#if defined(SDL_VIDEO_DRIVER_X11)
#include <SDL_syswm.h>
#endif

namespace engine {

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
        if (error) *error = why;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no video: ") + SDL_GetError());
    // Without a display SDL falls back to drivers that show nothing; those count only when
    // asked for by name (SDL_VIDEODRIVER=dummy in tests and screenshot runs).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (invisible && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no display");
    }
#ifdef __EMSCRIPTEN__
    // The page scales the canvas to the browser window (9:16 with bars); its pixels stay
    // the size the art was baked for.
    Uint32 flags = SDL_WINDOW_SHOWN;
    int w = std::max(1, options.width), h = std::max(1, options.height);
#else
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = std::max(1, options.width), h = std::max(1, options.height);
    // Keep the window inside the desktop's usable height, at the same aspect.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && h > usable.h - 40 && usable.h > 200) {
        float f = float(usable.h - 40) / float(h);
        w = std::max(1, int(std::lround(float(w) * f)));
        h = std::max(1, int(std::lround(float(h) * f)));
    }
#endif
    SDL_Window* win = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win) {
        std::string why = std::string("cannot create the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    SDL_SetWindowMinimumSize(win, 90, 160);
    auto window = std::unique_ptr<Window>(new Window(win));
    // Opened full screen, the window is checked like a later change.
    window->pending_ = options.fullScreen;
    window->pendingSince_ = SDL_GetTicks();
    return window;
}

// The window has to go while the video subsystem is still up.
Window::~Window() {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t Window::id() const { return SDL_GetWindowID(window_); }

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

int Window::pixelWidth() const {
    int w = 0, h = 0;
    // If a renderer is attached, its output size is what gets drawn to, so it is preferred;
    // otherwise, or when the query fails, the window's own pixel size is used.
    if (SDL_Renderer* r = SDL_GetRenderer(window_); r && SDL_GetRendererOutputSize(r, &w, &h) == 0) return w;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return w;
}

int Window::pixelHeight() const {
    int w = 0, h = 0;
    if (SDL_Renderer* r = SDL_GetRenderer(window_); r && SDL_GetRendererOutputSize(r, &w, &h) == 0) return h;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return h;
}

float Window::pixelScale() const {
    int w = width();
    // Pixels per window unit: 1440 pixels across a width of 720 give 2. A zero width gives 1, so
    // callers can divide by the result.
    return w > 0 ? float(pixelWidth()) / float(w) : 1.0f;
}

bool Window::fullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

namespace {
// How long a window manager may take to carry out a full-screen change (SDL usually waits
// for it inside the call).
constexpr uint32_t kFullScreenSettleMs = 500;
}  // namespace

void Window::SetFullScreen(bool fs) {
    if (fixedSize_ || fs == fullScreen()) return;
    SDL_SetWindowFullscreen(window_, fs ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    pending_ = true;
    pendingSince_ = SDL_GetTicks();
}

bool Window::SettleFullScreen() {
    if (!pending_) return false;
    int w = 0, h = 0, realW = 0, realH = 0;
    SDL_GetWindowSize(window_, &w, &h);
    RealSize(realW, realH);
    if (w == realW && h == realH) {
        pending_ = false;
        return false;
    }
    if (SDL_GetTicks() - pendingSince_ < kFullScreenSettleMs) return false;
    pending_ = false;
    fixedSize_ = true;
    Log::Warning("Window: the window cannot change to or from full screen here (no window manager?); it stays " +
                 std::to_string(realW) + " x " + std::to_string(realH));
    // SDL believes the change took: back to the window as it is, so frames fit it.
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, std::max(1, realW), std::max(1, realH));
    return true;
}

void Window::RealSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // Asked of the X library SDL has loaded, so the engine does not link it itself.
    using GetGeometry = Status (*)(Display*, Drawable, ::Window*, int*, int*, unsigned*, unsigned*, unsigned*,
                                   unsigned*);
    static void* x11 = SDL_LoadObject("libX11.so.6");
    static auto getGeometry = x11 ? reinterpret_cast<GetGeometry>(SDL_LoadFunction(x11, "XGetGeometry")) : nullptr;
    if (!getGeometry) return;
    ::Window root;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth)) {
        width = int(w);
        height = int(h);
    }
#endif
}

void Window::SetSize(int w, int h) { SDL_SetWindowSize(window_, std::max(1, w), std::max(1, h)); }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

std::unique_ptr<RenderBackend> Window::CreateBackend(bool vsync) const {
#ifndef __EMSCRIPTEN__
    // A render driver named through SDL's hint is honoured by going straight to the SDL renderer.
    // Otherwise the window surface is tried first, and the SDL renderer is the fallback; only that
    // one takes the vsync setting.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (!asked || !*asked)
        if (auto surface = WindowSurfaceBackend::ForWindow(window_)) return surface;
#endif
    return SdlRenderBackend::ForWindow(window_, vsync);
}

}  // namespace engine
