#pragma once
// The mouse on the play field: while its left button is held from a press that landed on
// the field (on no on-screen control, or on the position pad), it posts the pointer's
// screen position under "Drag" every frame, then (0, 0) with state Release once. Every
// pointer event is handed on to the next sink (the UI toolkit) unchanged.
#include "engine/math/Vector2.h"
#include "engine/app/PointerInput.h"
#include "input/registry/IInputBase.h"

namespace game {

class MouseControls final : public engine::PointerInput, public IInputBase {
public:
    void SetNext(engine::PointerInput* next) { next_ = next; }

    void OnPointerEvent(const engine::PlatformPointerEvent& e) override;
    // Posts this frame's state; the DesktopInput system calls it at the start of each frame.
    void Post();
    // Whether a mouse button went down since the last call.
    bool TakeUsed();

    const std::string& InputKey() const override;
    bool Invalid() const override { return false; }

private:
    static bool OverPlayField(engine::Vector2 screen);

    engine::PointerInput* next_ = nullptr;
    engine::Vector2 position_;
    bool buttonDown_ = false;
    bool pressPending_ = false;
    bool releasePending_ = false;
    bool dragging_ = false;
    bool used_ = false;
};

}  // namespace game
