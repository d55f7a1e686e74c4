#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class RectTransform;

// Base of the toolkit's behaviours: a behaviour that lives on a rectangle and hears when
// that rectangle's size changes.
class UIBehaviour : public Behaviour {
public:
    UIBehaviour() = default;
    UIBehaviour(const UIBehaviour& other) = default;

    // Enabled and on an active object.
    bool IsActive() const { return IsAlive() && IsActiveAndEnabled(); }

    // The rectangle of this object; added on first use when the object has none. Null
    // once the object is being destroyed.
    RectTransform* rectTransform() const;

    // The rectangle's size or position inside its parent changed.
    virtual void OnRectTransformDimensionsChange() {}
};

}  // namespace engine
