#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/ui/PointerEvent.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Turns queued pointer events into handler calls during its own update: a press goes to
// the topmost raycast target under the pointer (bubbling up to the nearest ancestor that
// handles it), release and drag go to the objects that took the press, a click is a
// release over the object that took the press. Pointers are kept apart by id.
//
// At most one event system works at a time: the first one enabled is the current one;
// others enabled meanwhile log a warning and stay inert until they become first.
class EventSystem final : public ComponentT<EventSystem, UIBehaviour> {
public:
    static constexpr int kExecutionOrder = -1000;

    EventSystem() = default;
    // A copy starts without pointers.
    EventSystem(const EventSystem& other) : ComponentT(other), pixelDragThreshold(other.pixelDragThreshold) {}

    // The working event system of the current runtime, or null.
    static EventSystem* current();
    // Hands a pointer event to the current runtime's toolkit; the current event system
    // delivers it in its next update.
    static void QueuePointer(const PointerEvent& e);

    // Pixels a pressed pointer must move before a drag starts.
    int pixelDragThreshold = 10;

    int ExecutionOrder() const override { return kExecutionOrder; }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Every raycast target under a screen point, topmost first. While a modal panel is
    // shown, only targets under the topmost one, then that panel itself (with no graphic):
    // whatever the point, nothing behind the panel is hit.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    // Whether the pointer is over a raycast target (its last event's position).
    bool IsPointerOverGameObject(int pointerId = PointerEvent::kMouseId) const;
    // The state of a pointer, or null when the pointer is unknown.
    const PointerEventData* GetPointerData(int pointerId) const;

    // Delivers one event now (the update does this for queued events).
    void Process(const PointerEvent& e);
    // The presses delivered in the current frame, in order, whatever they landed on: for
    // behaviours that pick objects of the world under a pointer themselves.
    std::vector<PointerEvent> PressesThisFrame() const;

private:
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
    };
    void Deliver(const PointerEvent& e);
    void Press(Pointer& p, GameObject* over);
    void Release(Pointer& p, GameObject* over);
    void Drag(Pointer& p);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    void ClearPointers();

    std::map<int, Pointer> pointers_;
    std::vector<PointerEvent> presses_;
    int64_t pressFrame_ = -1;
    // A handler may switch this event system off while an event is being delivered; the
    // pointers are then dropped once the delivery is over.
    bool processing_ = false;
    bool clearPending_ = false;
};

}  // namespace engine
