#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Selectable;

// A panel that holds the input while it is the topmost one shown (settings, pause, an
// offer, a popup, an open list): pointer events reach only the objects under it (a press
// beside it lands on the panel and goes no further), and the keyboard and gamepad work its
// controls through Navigate, Submit and Back. The topmost is the one drawn on top: of the
// highest canvas sorting order, and of those the last shown, so one opened from another on
// its canvas (the settings from the pause screen) is above it until it closes.
class ModalPanel final : public ComponentT<ModalPanel, UIBehaviour> {
public:
    ModalPanel() = default;
    // A copy starts without a focus.
    ModalPanel(const ModalPanel& other) : ComponentT(other), backControl(other.backControl) {}

    // Its Back or Close, pressed by Back (Esc, the gamepad's B). None: Back does nothing.
    Ref<Selectable> backControl;

    // The topmost shown panel of the current runtime, or null.
    static ModalPanel* Topmost();

    // The controls the focus can land on: interactable, navigable and shown, under this
    // panel and not under a panel inside it, in hierarchy order.
    std::vector<Selectable*> Controls() const;
    // The focused control: the last one the focus was put on while it is shown under this
    // panel (pressable or not), else the first control in reading order (null without
    // controls).
    Selectable* focused() const;
    void Focus(Selectable* control);
    // Hands an arrow or d-pad push (screen axes, y up) to the focused control; when it does
    // not take it, the focus moves to the nearest control that way, within 45 degrees (it
    // stays where it is when there is none).
    void Navigate(Vector2 direction);
    // Presses the focused control.
    void Submit();
    // Presses the back control; false when the panel has none that can be pressed.
    bool Back();

    // The screen rectangle (pixels, y up) a control covers, for the focus frame.
    static Rect ScreenRectOf(const Selectable& control);

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    mutable Ref<Selectable> focused_;
};

}  // namespace engine
