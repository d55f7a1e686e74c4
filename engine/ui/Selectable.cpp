/*
 * Keeps the pointer state of a control and turns it into a tint. Pointer events set or clear two
 * flags, the selection state is worked out from them and from interactability whenever it is asked
 * for, and UpdateVisuals passes the matching colour to the target graphic. Code that changes one
 * of these inputs must call UpdateVisuals, because the tint does not follow by itself.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

Selectable::Selectable(const Selectable& other)
    : UIBehaviour(other),
      targetGraphic(other.targetGraphic),
      transition(other.transition),
      colors(other.colors),
      navigable(other.navigable),
      interactable_(other.interactable_) {}

void Selectable::RemapReferences(const CloneMap& map) { map.Remap(targetGraphic); }

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool v) {
    if (v == interactable_) return;
    interactable_ = v;
    // Drops the press so that making the control interactable again does not show it pressed; the
    // hover flag stays, as the pointer may still be over it.
    if (!v) isPointerDown_ = false;
    UpdateVisuals();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The first match wins: a pressed control stays Pressed while the pointer is dragged off it,
    // until the release.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateVisuals() {
    Graphic* g = targetGraphic.get();
    if (!g || transition != Transition::ColorTint) return;
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    // The multiplier scales alpha as well: at 0.5 an alpha of 1 becomes 0.5.
    float m = colors.colorMultiplier;
    g->SetTintColor(Color(c.r * m, c.g * m, c.b * m, c.a * m));
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    isPointerDown_ = true;
    UpdateVisuals();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    isPointerDown_ = false;
    UpdateVisuals();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
    UpdateVisuals();
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside_ = false;
    UpdateVisuals();
}

void Selectable::OnEnable() { UpdateVisuals(); }

void Selectable::OnDisable() {
    isPointerDown_ = false;
    isPointerInside_ = false;
    // The tint goes back to normal so a hidden control shows up unpressed.
    if (Graphic* g = targetGraphic.get()) g->SetTintColor(Color::white());
}

}  // namespace engine
