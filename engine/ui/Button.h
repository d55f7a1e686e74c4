#pragma once
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A clickable control: a left click while interactable raises onClick. Derived buttons
// override the pointer handlers (call the base's to keep the pressed state).
class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    // Listeners are not copied: they were bound to the original's surroundings.
    Button(const Button& other) : Selectable(other) {}

    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // Clicks the button from code, as a left click would.
    void Press();
    void OnSubmit() override { Press(); }

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Button>(*this); }
};

}  // namespace engine
