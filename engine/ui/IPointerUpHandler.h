#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Receives the release of a press that began on it (wherever the pointer is). Implemented by components; the event system reaches it only while
// the component is enabled and its object active.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace engine
