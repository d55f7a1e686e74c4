#pragma once
// Records a window's run from its launch: stands between the window and the desktop
// producers to note every mouse, touch and key event, notes each frame's measured delta, and
// keeps each finished game in the replay store (the run up to that game's end, which is what
// replays it exactly).
#include <cstdint>
#include <string>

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

class WindowRecording final : public engine::PointerInput, public engine::KeyInput {
public:
    // After app.Start(); `storedPreferences` as StoredPreferencesNow read them before it.
    WindowRecording(GameApp& app, uint32_t seed, std::string storedPreferences, ReplayStore store);
    ~WindowRecording() override;
    WindowRecording(const WindowRecording&) = delete;
    WindowRecording& operator=(const WindowRecording&) = delete;

    void OnPointerEvent(const engine::PlatformPointerEvent& e) override;
    void OnKeyEvent(const engine::KeyEvent& e) override;

    ReplayRecorder& recorder() { return recorder_; }

private:
    void GameEnded(const GameResult& result);

    GameApp& app_;
    ReplayRecorder recorder_;
    ReplayStore store_;
    engine::PointerInput* pointers_;
    engine::KeyInput* keys_;
    engine::EventToken endedToken_ = 0;
};

}  // namespace game::replay
