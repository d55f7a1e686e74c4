#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Graphic;

// Base of the interactive controls: the interactable flag, the pressed and hovered state
// from the pointer handlers, and the tint of the target graphic for the state. Derived
// controls override the pointer handlers and call the base's first.
class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    Selectable() = default;
    // A copy starts unpressed and unhovered.
    Selectable(const Selectable& other);

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Interactable and enabled on an active object.
    bool IsInteractable() const { return interactable_ && IsActive(); }

    // The graphic tinted by the state; the graphic on the same object when not set.
    Ref<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    // Whether the keyboard and gamepad focus of a modal panel may land on it (a sheet that
    // only catches clicks beside a list is not a control to focus).
    bool navigable = true;
    // The focused control's press from the keyboard or gamepad (Enter, Space, A).
    virtual void OnSubmit() {}
    // An arrow or d-pad push while focused; true when the control took it (a slider
    // moving its value) instead of the focus moving on.
    virtual bool OnMove(Vector2 /*direction*/) { return false; }

    bool isPointerInside() const { return isPointerInside_; }
    bool isPointerDown() const { return isPointerDown_; }
    SelectionState currentSelectionState() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

protected:
    // Applies the tint of the current state.
    void UpdateVisuals();

private:
    bool interactable_ = true;
    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
};

}  // namespace engine
