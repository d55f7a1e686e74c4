#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Receives the start of a drag (the pointer moved past the drag threshold). Implemented by components; the event system reaches it only while
// the component is enabled and its object active.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
