#pragma once
#include "engine/app/PlatformPointerEvent.h"

namespace engine {

// Receives pointer events from the window (UiPointerBridge hands them to the UI event system). Events
// arrive at the start of the frame, before any update.
class PointerInput {
public:
    virtual ~PointerInput() = default;
    virtual void OnPointerEvent(const PlatformPointerEvent& e) = 0;
};

}  // namespace engine
