#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Receives a pointer leaving it. Implemented by components; the event system reaches it only while
// the component is enabled and its object active.
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace engine
