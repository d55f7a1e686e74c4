#pragma once
// Records a window's run from its launch: stands between the window and the desktop
// producers to note every mouse, touch, key and game controller event, notes each frame's
// measured delta and every change of the screen (a resize, full screen) before the frame it
// shows in, and
// keeps each finished game in the replay store (the run up to that game's end, which is what
// replays it exactly).
#include <cstdint>
#include <string>

#include "engine/app/GamepadInput.h"
#include "engine/app/KeyInput.h"
#include "engine/app/PointerInput.h"
#include "engine/core/Event.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayStore.h"

namespace game {
class GameApp;
struct GameResult;
}  // namespace game

namespace game::replay {

class WindowRecording final : public engine::PointerInput, public engine::KeyInput, public engine::GamepadInput {
public:
    // After app.Start(); `storedPreferences` as StoredPreferencesNow read them before it.
    WindowRecording(GameApp& app, uint32_t seed, std::string storedPreferences, ReplayStore store);
    ~WindowRecording() override;
    WindowRecording(const WindowRecording&) = delete;
    WindowRecording& operator=(const WindowRecording&) = delete;

    void OnPointerEvent(const engine::PlatformPointerEvent& e) override;
    void OnKeyEvent(const engine::KeyEvent& e) override;
    void OnGamepadEvent(const engine::GamepadEvent& e) override;

    ReplayRecorder& recorder() { return recorder_; }

private:
    void GameEnded(const GameResult& result);

    GameApp& app_;
    ReplayRecorder recorder_;
    ReplayStore store_;
    engine::PointerInput* pointers_;
    engine::KeyInput* keys_;
    engine::GamepadInput* gamepads_;
    engine::EventToken endedToken_ = 0;
};

}  // namespace game::replay
