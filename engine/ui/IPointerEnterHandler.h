#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Receives a pointer coming over it. Implemented by components; the event system reaches it only while
// the component is enabled and its object active.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

}  // namespace engine
