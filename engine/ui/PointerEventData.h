#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Camera;

// What a handler is told about a pointer. The event system keeps one per pointer id for
// as long as the pointer exists, so the press and drag state carry from down to up.
class PointerEventData {
public:
    using InputButton = PointerEvent::Button;

    int pointerId = PointerEvent::kMouseId;
    // Screen pixels, origin bottom-left.
    Vector2 position;
    // Movement since this pointer's previous event (zero on a press).
    Vector2 delta;
    Vector2 pressPosition;
    InputButton button = InputButton::Left;

    // The handler objects of the current press, drag and hover, and the object the press
    // hit whether or not it handled it.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerClick;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> pointerEnter;
    std::vector<Ref<GameObject>> hovered;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    // Cameras of the raycasts (none for overlay canvases).
    Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera(); }
    Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera(); }

    // A handler that consumed the event marks it; the flag is cleared before each delivery.
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

private:
    bool used_ = false;
};

}  // namespace engine
