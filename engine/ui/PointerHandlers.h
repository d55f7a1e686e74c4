#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Receives a press on it. Implemented by components; the event system reaches it only while
// the component is enabled and its object active.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace engine
