#pragma once
#include "engine/app/PointerInput.h"

namespace engine {

// Hands the window's pointer events to the UI toolkit of the current runtime, where the
// event system takes them in its update.
class UiPointerBridge : public PointerInput {
public:
    void OnPointerEvent(const PlatformPointerEvent& e) override;
};

}  // namespace engine
