#pragma once
// A replay played in the window: the recorded inputs drive the game, the player's own mouse,
// touch, keys and gamepad are kept from it, and a bar at the bottom shows the progress and the
// controls: Space (or a tap on the bar's left half) pauses and resumes, 1, 2 and 4 (or a tap
// on its right half) choose the speed, Esc closes the window. A file from another build shows
// a notice that it may play differently. Every text is in the run's language.
//
// The bar stays out of the UI event system on purpose: none of its graphics is a pointer
// target, so a recorded tap at the bottom of the screen still reaches the game's control
// beneath it, and a panel the recorded game holds open cannot take the player's taps.
#include <string>

#include "engine/app/KeyInput.h"
#include "engine/app/PointerInput.h"
#include "engine/math/Rect.h"
#include "game/replay/ReplayPlayer.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {
class LocalizedText;
}

namespace game::replay {

class WindowPlayback final : public engine::PointerInput, public engine::KeyInput {
public:
    // The bar's height, canvas units of the 1080 x 1920 reference screen.
    static constexpr float kBarHeight = 100;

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
    const ReplayPlayer& player() const { return player_; }

    // The frame hook: false while paused or at the end (the last frame is drawn again).
    bool Frame(float& delta);

    // A line shown over the title when a replay cannot be played (the window then runs the
    // game as usual).
    static void ShowProblem(const std::string& problem);

private:
    void BuildBar();
    // Puts the bar where it covers none of the game's controls.
    void Place();
    // The notice of another build: under the bar between the controls when there is room
    // (`barBottom`, `gapLeft`, `gapRight` in pixels), else on top of the bar.
    void PlaceNotice(const engine::Rect& field, float barBottom, float gapLeft, float gapRight);
    void UpdateBar();

    GameApp& app_;
    ReplayPlayer player_;
    bool paused_ = false;
    bool backToTitle_ = false;
    int speed_ = 1;
    engine::RectTransform* bar_ = nullptr;
    engine::RectTransform* fill_ = nullptr;
    engine::RectTransform* notice_ = nullptr;
    LocalizedText* state_ = nullptr;
    LocalizedText* stateHint_ = nullptr;
    LocalizedText* speedText_ = nullptr;
    LocalizedText* speedHint_ = nullptr;
    // What the texts show now, so they are set again only when it changes.
    int shown_ = -1;
    int untilPlace_ = 0;
    int placedWidth_ = 0, placedHeight_ = 0;
};

}  // namespace game::replay
