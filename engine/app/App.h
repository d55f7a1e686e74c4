#pragma once
// The desktop shell: opens the window (or runs headless from the same code), turns SDL
// events into window resizes, pointer, key and gamepad events for their sinks, and runs
// the paced frame loop that steps the runtime with the measured frame time.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/app/AppOptions.h"
#include "engine/app/GamepadInput.h"
#include "engine/app/KeyInput.h"
#include "engine/app/PointerInput.h"
#include "engine/app/Window.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Runtime;

class App {
public:
    App(Runtime& runtime, AppOptions options = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Opens the window unless headless. When it cannot be opened, one line says why and
    // the app carries on headless; returns whether a window is open.
    bool Open();
    bool headless() const { return window_ == nullptr; }
    Window* window() const { return window_.get(); }

    // Sinks receive the window's events at the start of each frame (null: dropped). They
    // must outlive the app or be cleared first.
    void SetPointerInput(PointerInput* sink) { pointer_ = sink; }
    void SetKeyInput(KeyInput* sink) { keys_ = sink; }
    void SetGamepadInput(GamepadInput* sink) { gamepad_ = sink; }
    // Called once a frame after the window's events were handed on and before the runtime
    // steps, with the frame's delta (-1 headless), which it may change: a recording keeps the
    // measured deltas, a playback puts the recorded ones in their place. False: the runtime
    // does not step this frame and the last frame is drawn again (a paused playback).
    void SetFrameHook(std::function<bool(float& delta)> hook) { frameHook_ = std::move(hook); }

    // One frame: window events, then a runtime step (measured delta in a window, the
    // fixed delta headless), then pacing. False once quitting.
    bool RunFrame();
    // Frames until quit (window closed, RequestQuit, maxFrames); returns the exit code.
    int Run();
    void RequestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    int64_t framesRun() const { return frames_; }

    // Handles one SDL event as the loop would (tests feed synthetic events here). Outside
    // the loop's pump, pointer events go on at once.
    void HandleEvent(const SDL_Event& e);

    // Raised with the new size in pixels when the window changes size.
    Event<int, int> resized;

private:
    void PumpEvents();
    void ReportScreen();
    void Pointer(int id, PointerPhase phase, float x, float y, int button, bool touch);
    // Hands a pointer event on, or holds it for the next frame's pump: a release whose press
    // went on in this frame's pump (a quick click or tap), and whatever follows it from the
    // same pointer. A button that sees a press and its release in one frame posts only the
    // release; seen a frame apart, every click presses once.
    void HandOn(const PlatformPointerEvent& e);
    void Deliver(const PlatformPointerEvent& e);
    int TouchId(int64_t finger, bool create);
    void Pace(uint64_t frameStart);

    Runtime& runtime_;
    AppOptions options_;
    std::unique_ptr<Window> window_;
    PointerInput* pointer_ = nullptr;
    KeyInput* keys_ = nullptr;
    GamepadInput* gamepad_ = nullptr;
    std::function<bool(float& delta)> frameHook_;
    std::vector<int64_t> fingers_;  // index = touch pointer id; -1 free
    bool pumping_ = false;
    int64_t pumps_ = 0;
    std::map<int, int64_t> pressPump_;                // pointer id -> the pump its press went on in
    std::vector<PlatformPointerEvent> heldPointers_;  // for the next pump, in order
    std::vector<_SDL_GameController*> controllers_;
    bool quit_ = false;
    bool sdlEventsReady_ = false;
    int64_t frames_ = 0;
    uint64_t firstCounter_ = 0, lastCounter_ = 0;
    int mouseButtons_ = 0;
};

}  // namespace engine
