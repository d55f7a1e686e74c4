#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Receives a press and release both on it. Implemented by components; the event system reaches it only while
// the component is enabled and its object active.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace engine
