#pragma once
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

// An on/off control: a left click flips it. The graphic (a check mark) is shown while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    // Listeners are not copied: they were bound to the original's surroundings.
    Toggle(const Toggle& other) : Selectable(other), graphic(other.graphic), isOn_(other.isOn_) {}

    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool v);
    void SetIsOnWithoutNotify(bool v);

    void OnPointerClick(PointerEventData& eventData) override;
    // Flips it, as a click does.
    void OnSubmit() override;
    void OnEnable() override;
    void RemapReferences(const CloneMap& map) override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Toggle>(*this); }

private:
    void Set(bool v, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
};

}  // namespace engine
