/*
 * Runs the game's main loop in an SDL window, or without one when headless or when no window can
 * be drawn into. Open sets up the window, the render backend, input and the Screen host; after
 * that, window_ being null is what the other methods take as headless. Each RunFrame pumps the SDL
 * events, works out the time step, steps the runtime and waits out the rest of the frame. Pointer
 * input takes a longer path, from HandleEvent through Pointer and HandOn to Deliver, so that a
 * press and its release never reach the handler in the same pump.
 */
#include "engine/app/App.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// Button numbers double as bit positions in mouseButtons_: left and anything unlisted is 0, right
// is 1, middle is 2.
int MouseButton(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return 0;
    }
}
}  // namespace

App::App(Runtime& runtime, AppOptions options) : runtime_(runtime), options_(std::move(options)) {}

App::~App() {
    // The time runs from the first frame's start to the last one's, so it spans one interval fewer
    // than there are frames: 61 frames over 1.0 s give 60 per second. At least two frames are
    // needed, or the division would be by zero.
    if (window_ && frames_ > 1 && lastCounter_ > firstCounter_) {
        // One line on how the window kept up (bench/window_usage.sh reads it).
        double seconds = double(lastCounter_ - firstCounter_) / double(SDL_GetPerformanceFrequency());
        const RenderStats& stats = runtime_.System<Renderer>().stats();
        char line[160];
        std::snprintf(line, sizeof line, "Window: %lld frames in %.1f s, %.1f per second; %lld drawn anew",
                      static_cast<long long>(frames_), seconds, double(frames_ - 1) / seconds,
                      static_cast<long long>(stats.framesDrawn - stats.framesUnchanged));
        Log::Info(line);
    }
    // The host callbacks hold a raw pointer to the window, so they must go before the window is
    // destroyed.
    Screen::ClearHost();
    // Controllers are closed while their subsystem is still up; it is shut down further below.
    for (auto* c : controllers_) SDL_GameControllerClose(c);
    controllers_.clear();
    // The window's renderer goes before the window does.
    if (window_)
        if (auto* r = runtime_.FindSystem<Renderer>()) r->SetBackend(nullptr);
    window_.reset();
    if (sdlEventsReady_) SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    // The last SDL user out also frees what SDL keeps between subsystems (hints, device
    // and bus connections).
    if (sdlEventsReady_ && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Returns true only when a window is open and can be drawn into. On false the app still runs,
// headless.
bool App::Open() {
    if (options_.headless) return false;
    // A touch screen reports touches only; mouse events made up from touches are dropped below.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    std::string error;
    window_ = Window::Open(options_.window, &error);
    if (!window_) {
        Log::Warning("Window: cannot open a window (" + error + "); running headless");
        return false;
    }
    auto backend = window_->CreateBackend(options_.window.vsync);
    if (!backend) {
        window_.reset();
        Log::Warning("Window: cannot draw into the window; running headless");
        return false;
    }
    // The backend is handed over only once it is known to exist; until then a failure just drops
    // the window and leaves the renderer as it was.
    runtime_.System<Renderer>().SetBackend(std::move(backend));
    // SDL posts a device-added event for each controller already plugged in, so those are opened
    // by HandleEvent like later ones. The result is kept so that the destructor quits only what
    // was started.
    sdlEventsReady_ = SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
    ReportScreen();
    Window* w = window_.get();
    Screen::SetHost(
        [w](int width, int height, bool fullScreen) {
            // The window takes window coordinates; the request is in pixels.
            float scale = w->pixelScale();
            w->SetFullScreen(fullScreen);
            // A size is applied only when leaving or staying out of full screen. At a pixel scale
            // of 2, a request for 1920 x 1080 pixels becomes a window of 960 x 540.
            if (!fullScreen) w->SetSize(int(std::lround(float(width) / scale)), int(std::lround(float(height) / scale)));
        },
        [w] {
            std::vector<Resolution> modes;
            // SDL returns a negative index on error; the first display is used then. A failed mode
            // count is negative too, which skips the loop and gives an empty list.
            int display = std::max(0, SDL_GetWindowDisplayIndex(w->sdlWindow()));
            int n = SDL_GetNumDisplayModes(display);
            for (int i = 0; i < n; ++i) {
                SDL_DisplayMode m;
                if (SDL_GetDisplayMode(display, i, &m) == 0) modes.push_back({m.w, m.h, m.refresh_rate});
            }
            return modes;
        });
    return true;
}

void App::ReportScreen() {
    if (!window_) return;
    Screen::ReportSize(window_->pixelWidth(), window_->pixelHeight(), window_->fullScreen());
    // What a window may take on the display it is on, for the choice of window sizes.
    SDL_Rect usable;
    int display = SDL_GetWindowDisplayIndex(window_->sdlWindow());
    if (display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0) {
        // SDL gives the usable bounds in window coordinates while Screen is told pixels, hence the
        // scaling, the reverse of the one in the host's resize callback.
        float scale = window_->pixelScale();
        Screen::ReportUsableDisplaySize(int(std::lround(float(usable.w) * scale)),
                                        int(std::lround(float(usable.h) * scale)));
    }
}

// Returns whether another frame should follow. The frame that reaches maxFrames is still run in
// full and then returns false.
bool App::RunFrame() {
    if (quit_) return false;
    uint64_t start = SDL_GetPerformanceCounter();
    float delta = -1;  // headless: the runtime's fixed delta
    if (window_) {
        PumpEvents();
        if (quit_) return false;
        // A full-screen change that did not take is undone; the screen is the window again.
        if (window_->SettleFullScreen()) {
            ReportScreen();
            runtime_.System<Renderer>().Invalidate();
        }
        // The first frame has no earlier start to measure from, so it takes one target frame, 1/60
        // s at 60 fps. The lower bound of 1 keeps a target of zero or less from dividing by zero
        // or giving a negative step.
        if (lastCounter_ != 0)
            delta = float(double(start - lastCounter_) / double(SDL_GetPerformanceFrequency()));
        else
            delta = 1.0f / std::max(1.0f, options_.targetFps);
        if (firstCounter_ == 0) firstCounter_ = start;
        lastCounter_ = start;
    }
    ++frames_;
    // The count has already been raised, so the first frame is number 1 here.
    if (!options_.screenshot.empty() && frames_ == options_.screenshotFrame)
        runtime_.System<Renderer>().RequestScreenshot(options_.screenshot);
    // A frame hook that returns false takes the place of the step: the runtime does not advance,
    // and the scene is only rendered.
    if (!frameHook_ || frameHook_(delta))
        runtime_.Step(delta);
    else
        runtime_.System<Renderer>().Render();
    // A negative maxFrames means no limit. The check comes after the frame, so 0 still runs one.
    if (options_.maxFrames >= 0 && frames_ >= options_.maxFrames) quit_ = true;
    if (window_) Pace(start);
    return !quit_;
}

int App::Run() {
    while (RunFrame()) {
    }
    return 0;
}

void App::Pace(uint64_t frameStart) {
#ifdef __EMSCRIPTEN__
    // The browser's frame callback paces the page; waiting here would only block it.
    (void)frameStart;
    return;
#endif
    if (options_.targetFps <= 0) return;
    double budget = 1.0 / options_.targetFps;
    double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency());
    // Vsync usually paces us already; this keeps dummy drivers and vsync-less displays near the target.
    if (spent + 0.001 < budget) SDL_Delay(Uint32((budget - spent) * 1000.0));
}

// Each call is one pump with its own number, which HandOn compares with the pump a press was
// delivered in.
void App::PumpEvents() {
    pumping_ = true;
    ++pumps_;
    // The events held from earlier frames come first, under the same rule.
    std::vector<PlatformPointerEvent> held;
    // The list is emptied before the replay because HandOn may put events back into it; they keep
    // their order, ahead of anything polled after them.
    held.swap(heldPointers_);
    for (const PlatformPointerEvent& p : held) HandOn(p);
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    pumping_ = false;
}

// Delivers an event now or holds it for the next pump. A quick tap with Down and Up both polled in
// pump 7 delivers Down in 7 and Up in 8, so the game has a frame in which the pointer is down.
// Outside a pump, events go straight through.
void App::HandOn(const PlatformPointerEvent& e) {
    if (!pumping_) {
        Deliver(e);
        return;
    }
    const bool release = e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel;
    auto press = pressPump_.find(e.pointerId);
    const bool pressTooNew = press != pressPump_.end() && press->second == pumps_;
    // Once one event of a pointer is held, its later ones must wait as well, or a second tap's
    // Down would overtake the first tap's Up. Other pointers are not delayed.
    const bool behindHeld = std::any_of(heldPointers_.begin(), heldPointers_.end(),
                                        [&e](const PlatformPointerEvent& h) { return h.pointerId == e.pointerId; });
    if (behindHeld || (release && pressTooNew)) {
        heldPointers_.push_back(e);
        return;
    }
    // Recorded on delivery, not on arrival, so a Down that was itself held counts as new in the
    // pump that replays it, and its Up waits for one more.
    if (e.phase == PointerPhase::Down) pressPump_[e.pointerId] = pumps_;
    if (release) pressPump_.erase(e.pointerId);
    Deliver(e);
}

// Maps SDL's finger ids to small pointer ids, the index in fingers_, where -1 marks a free slot.
// With fingers in slots 0 and 1, lifting the first frees 0 and the next finger down takes it. Only
// a finger going down may claim a slot; otherwise an unknown finger gives -1.
int App::TouchId(int64_t finger, bool create) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == finger) return int(i);
    if (!create) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == -1) {
            fingers_[i] = finger;
            return int(i);
        }
    fingers_.push_back(finger);
    return int(fingers_.size() - 1);
}

void App::Pointer(int id, PointerPhase phase, float x, float y, int button, bool touch) {
    if (!pointer_) return;
    PlatformPointerEvent p;
    p.pointerId = id;
    p.phase = phase;
    p.position = Vector2(x, y);
    p.button = button;
    p.isTouch = touch;
    HandOn(p);
}

void App::Deliver(const PlatformPointerEvent& e) {
    if (!pointer_) return;
    // Held events are replayed outside HandleEvent's own try block, so an exception has to stop
    // here; if it escaped, the remaining events would be lost and pumping_ would stay set.
    try {
        pointer_->OnPointerEvent(e);
    } catch (const std::exception& ex) {
        Log::Exception(ex);
    }
}

void App::HandleEvent(const SDL_Event& e) {
    const float scale = window_ ? window_->pixelScale() : 1.0f;
    // SDL counts y from the top, while pointer positions count pixels from the bottom. With a
    // height of 1200 pixels and a scale of 2, a mouse y of 100 becomes 1200 - 200 = 1000.
    const float pixelHeight = float(window_ ? window_->pixelHeight() : Screen::height());
    const float pixelWidth = float(window_ ? window_->pixelWidth() : Screen::width());
    try {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    // Screen is updated first, so the listeners of resized get the new size.
                    ReportScreen();
                    resized.Invoke(Screen::width(), Screen::height());
                } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    quit_ = true;
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                           e.window.event == SDL_WINDOWEVENT_SHOWN) {
                    // Frames that look the same are not drawn again; a window that lost its
                    // content needs the next one in full.
                    runtime_.System<Renderer>().Invalidate();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                int button = MouseButton(e.button.button);
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (down) mouseButtons_ |= 1 << button;
                else mouseButtons_ &= ~(1 << button);
                Pointer(-1, down ? PointerPhase::Down : PointerPhase::Up, float(e.button.x) * scale,
                        pixelHeight - float(e.button.y) * scale, button, false);
                break;
            }
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // A move carries one button, the lowest-numbered one held: left before right
                // before middle, or -1 when none is down.
                int button = (mouseButtons_ & 1) ? 0 : (mouseButtons_ & 2) ? 1 : (mouseButtons_ & 4) ? 2 : -1;
                Pointer(-1, PointerPhase::Move, float(e.motion.x) * scale, pixelHeight - float(e.motion.y) * scale,
                        button, false);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                bool down = e.type == SDL_FINGERDOWN;
                int id = TouchId(int64_t(e.tfinger.fingerId), down);
                if (id < 0) break;  // a finger we never saw go down
                PointerPhase phase = down ? PointerPhase::Down : e.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move;
                // Finger positions are fractions of the window from 0 to 1, so they are multiplied
                // by the pixel size and need no pixel scale.
                Pointer(id, phase, e.tfinger.x * pixelWidth, (1.0f - e.tfinger.y) * pixelHeight, 0, true);
                // The slot is freed even if HandOn is holding the Up. A new finger may then take
                // the same id within this pump, and its Down queues behind that Up.
                if (e.type == SDL_FINGERUP) fingers_[size_t(id)] = -1;
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const SDL_Keysym& k = e.key.keysym;
                bool down = e.type == SDL_KEYDOWN;
                bool alt = (k.mod & KMOD_ALT) != 0;
                // The shell's own keys: full screen on F11 or Alt+Enter.
                if (k.sym == SDLK_F11 || (alt && (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER))) {
                    // Key repeat is ignored, or holding the key would toggle full screen over and
                    // over. The shortcut is not passed on to the key handler, whether pressed or
                    // released.
                    if (down && !e.key.repeat && window_) {
                        window_->ToggleFullScreen();
                        ReportScreen();
                    }
                    break;
                }
                if (!keys_) break;
                KeyEvent ke;
                ke.key = SDL_GetKeyName(k.sym);
                ke.down = down;
                ke.repeat = e.key.repeat != 0;
                ke.shift = (k.mod & KMOD_SHIFT) != 0;
                ke.ctrl = (k.mod & KMOD_CTRL) != 0;
                ke.alt = alt;
                keys_->OnKeyEvent(ke);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED: {
                // SDL gives a device index when a controller is added but an instance id in its
                // other events. The Connected event therefore looks up the instance id, so that it
                // matches later button, axis and removal events.
                SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
                if (!c) break;
                controllers_.push_back(c);
                if (gamepad_)
                    gamepad_->OnGamepadEvent({GamepadEventType::Connected,
                                              int(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))),
                                              SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "", 0});
                break;
            }
            case SDL_CONTROLLERDEVICEREMOVED: {
                SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which);
                if (c) {
                    std::erase(controllers_, c);
                    SDL_GameControllerClose(c);
                }
                // Sent even when no open controller was found for the id.
                if (gamepad_) gamepad_->OnGamepadEvent({GamepadEventType::Disconnected, int(e.cdevice.which), "", 0});
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                if (!gamepad_) break;
                const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button));
                bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
                gamepad_->OnGamepadEvent({down ? GamepadEventType::ButtonDown : GamepadEventType::ButtonUp,
                                          int(e.cbutton.which), name ? name : "", down ? 1.0f : 0.0f});
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                if (!gamepad_) break;
                const char* name = SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(e.caxis.axis));
                // The axis range is -32768 to 32767, so the lowest value divides to slightly under
                // -1 and is clamped.
                float v = std::clamp(float(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
                gamepad_->OnGamepadEvent({GamepadEventType::Axis, int(e.caxis.which), name ? name : "", v});
                break;
            }
            default:
                break;
        }
    } catch (const std::exception& ex) {
        Log::Exception(ex);
    }
}

}  // namespace engine
