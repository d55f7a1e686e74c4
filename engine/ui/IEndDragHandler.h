#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Receives the release that ends a drag. Implemented by components; the event system reaches it only while
// the component is enabled and its object active.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
