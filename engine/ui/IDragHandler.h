#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Receives each move of a pointer dragging it. Implemented by components; the event system reaches it only while
// the component is enabled and its object active.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
