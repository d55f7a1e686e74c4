/*
 * Sits in the path of a window run's input and copies it into a ReplayRecorder. The constructor
 * puts this object in place of the desktop devices and hooks the frame; each handler then notes
 * its event and passes it on, so play goes on as usual. When PlayRecorder reports a finished game,
 * the recording so far is packed and given to the store. The destructor gives the devices back.
 */
#include "game/replay/WindowRecording.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "game/GameApp.h"
#include "game/replay/RunRecording.h"
#include "gameplay/PlayRecorder.h"
#include "input/desktop/DesktopInput.h"

namespace game::replay {

namespace {
ReplayHeader WindowHeader(ReplayHeader header) {
    // The window answers size requests; its answers are recorded (Screen events).
    header.screenAsRecorded = true;
    return header;
}
}  // namespace

WindowRecording::WindowRecording(GameApp& app, uint32_t seed, std::string storedPreferences, ReplayStore store)
    : app_(app),
      recorder_(WindowHeader(HeaderOfRun(app, seed, engine::Screen::width(), engine::Screen::height(),
                                         std::move(storedPreferences)))),
      store_(std::move(store)) {
    // The devices are kept as plain pointers, to forward to and to restore in the destructor, so
    // the desktop system must outlive this object.
    auto& desktop = app.runtime().System<DesktopInput>();
    pointers_ = &desktop.mouse();
    keys_ = &desktop.keyboard();
    gamepads_ = &desktop.gamepad();
    app.app().SetPointerInput(this);
    app.app().SetKeyInput(this);
    app.app().SetGamepadInput(this);
    app.app().SetFrameHook([this](float& delta) {
        // A frame with a zero delta adds no delta entry, but its screen state is still passed on.
        if (delta > 0) recorder_.FrameDelta(delta);
        // Every way the screen changes (the window resized or maximized, full screen toggled,
        // a size chosen in the settings) has landed by now, before the frame lays it out.
        recorder_.Screen(engine::Screen::width(), engine::Screen::height(), engine::Screen::fullScreen());
        return true;
    });
    endedToken_ = PlayRecorder::gameEnded().Subscribe([this](const GameResult& r) { GameEnded(r); });
}

WindowRecording::~WindowRecording() {
    // The subscription and the frame hook both capture this, so they must be gone before the
    // object is.
    PlayRecorder::gameEnded().Unsubscribe(endedToken_);
    app_.app().SetFrameHook(nullptr);
    app_.app().SetPointerInput(pointers_);
    app_.app().SetKeyInput(keys_);
    app_.app().SetGamepadInput(gamepads_);
}

void WindowRecording::OnPointerEvent(const engine::PlatformPointerEvent& e) {
    recorder_.WindowPointer(e);
    pointers_->OnPointerEvent(e);
}

void WindowRecording::OnKeyEvent(const engine::KeyEvent& e) {
    recorder_.Key(e);
    keys_->OnKeyEvent(e);
}

void WindowRecording::OnGamepadEvent(const engine::GamepadEvent& e) {
    recorder_.Gamepad(e);
    gamepads_->OnGamepadEvent(e);
}

void WindowRecording::GameEnded(const GameResult& result) {
    ReplayHeader header = recorder_.header();
    header.hardMode = result.hardMode;
    header.topLevel = result.topLevel;
    header.topMs = result.topMs;
    header.headFixed = result.headFixed;
    const std::string bytes = recorder_.Finish(header);
    // An empty string means the game was kept; a failure is only logged.
    if (std::string failure = store_.Keep(bytes, header); !failure.empty())
        engine::Log::Warning("Replays: the game just ended was not kept (" + failure + ")");
}

}  // namespace game::replay
