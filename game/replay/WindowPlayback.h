#pragma once
// A replay played in the window: the recorded inputs drive the game, the player's own mouse,
// touch and keys are kept from it, and a bar at the bottom shows the progress and the
// controls: Space (or a tap on the bar's left half) pauses and resumes, 1, 2 and 4 (or a tap
// on its right half) choose the speed, Esc closes the window. A file from another build shows
// a notice that it may play differently.
#include <string>

#include "engine/app/KeyInput.h"
#include "engine/app/PointerInput.h"
#include "game/replay/ReplayPlayer.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game::replay {

class WindowPlayback final : public engine::PointerInput, public engine::KeyInput {
public:
    // After app.Start() of a run set up with SetUpRun(replay.header, false).
    WindowPlayback(GameApp& app, const Replay& replay);
    ~WindowPlayback() override;
    WindowPlayback(const WindowPlayback&) = delete;
    WindowPlayback& operator=(const WindowPlayback&) = delete;

    void OnPointerEvent(const engine::PlatformPointerEvent& e) override;
    void OnKeyEvent(const engine::KeyEvent& e) override;

    bool paused() const { return paused_; }
    // Esc was pressed: back to the title (when watched from there).
    bool backToTitle() const { return backToTitle_; }
    int speed() const { return speed_; }
    void SetPaused(bool paused);
    void SetSpeed(int speed);

    // The frame hook: false while paused or at the end (the last frame is drawn again).
    bool Frame(float& delta);

    // A line shown over the title when a replay cannot be played (the window then runs the
    // game as usual).
    static void ShowProblem(const std::string& problem);

private:
    void BuildBar();
    void UpdateBar();

    GameApp& app_;
    ReplayPlayer player_;
    bool paused_ = false;
    bool backToTitle_ = false;
    int speed_ = 1;
    engine::RectTransform* fill_ = nullptr;
    engine::Text* status_ = nullptr;
};

}  // namespace game::replay
