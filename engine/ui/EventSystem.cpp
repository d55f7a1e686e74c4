/*
 * Runs the pointer state machine of the UI: Update takes the queued events and passes them through
 * Process to Deliver, which raycasts once per event and then updates hover, press, drag and
 * release for that pointer id. The state between events lives in the pointer's PointerEventData,
 * which handlers also receive, so the order in which fields are set and handlers called is visible
 * to them. Process guards against re-entry: events fed in by a handler are queued, and clearing
 * the pointers waits until delivery ends.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {
// Two clicks this close together count as a double click.
constexpr float kMultiClickSeconds = 0.3f;
}  // namespace

EventSystem* EventSystem::current() {
    UISystem* ui = UISystem::Current();
    return ui ? ui->currentEventSystem() : nullptr;
}

void EventSystem::QueuePointer(const PointerEvent& e) {
    if (UISystem* ui = UISystem::Current()) ui->QueuePointer(e);
}

void EventSystem::OnEnable() {
    UISystem* ui = UISystem::Current();
    if (!ui) return;
    // Registering comes before the comparison, so the first system to be enabled finds itself
    // current and does not warn.
    ui->Register(this);
    if (ui->currentEventSystem() != this)
        Log::Warning("More than one event system is enabled; only the first one handles pointer input.");
}

void EventSystem::OnDisable() {
    // Deliver holds references into the pointer map, and clearing it in the middle of a delivery
    // would leave them dangling.
    if (processing_) clearPending_ = true;
    else ClearPointers();
    if (UISystem* ui = UISystem::Current()) ui->Unregister(this);
}

void EventSystem::ClearPointers() {
    // Hovered objects hear that the pointer is gone; presses end without a release.
    auto pointers = std::move(pointers_);
    // Exit handlers run against the local map, so changes they cause to the member cannot disturb
    // the loop. The explicit clear is needed because a moved-from map has unspecified contents.
    pointers_.clear();
    for (auto& [id, p] : pointers) HandleEnterExit(p.data, nullptr);
}

void EventSystem::Update() {
    UISystem* ui = UISystem::Current();
    if (!ui || ui->currentEventSystem() != this) return;
    std::vector<PointerEvent> events = ui->TakePointerEvents();
    for (size_t i = 0; i < events.size(); ++i) {
        if (!IsActive()) {
            // A handler switched this event system off: the rest wait for the next one.
            for (size_t j = i; j < events.size(); ++j) ui->QueuePointer(events[j]);
            break;
        }
        Process(events[i]);
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<RaycastResult> out;
    UISystem* ui = UISystem::Current();
    if (!ui) return out;
    ui->RefreshCanvases();
    for (const auto& d : ui->CollectGraphics()) {
        Graphic* g = d.graphic;
        if (!g->raycastTarget) continue;
        // Each graphic is tested through its own canvas's camera, which is null for an overlay.
        if (!g->Raycast(screenPoint, d.canvas->eventCamera())) continue;
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.graphic = g;
        r.canvas = d.canvas;
        r.sortingOrder = d.canvas->sortingOrder;
        r.depth = d.depth;
        r.screenPosition = screenPoint;
        out.push_back(std::move(r));
    }
    // Drawing order is bottom first; the topmost target comes first here.
    std::reverse(out.begin(), out.end());
    if (ModalPanel* modal = ui->topmostModal()) {
        // The topmost modal panel holds the pointer: what lies outside it is not hit, and
        // the panel itself stands behind its content over the whole screen.
        GameObject* panel = modal->gameObject();
        std::erase_if(out, [panel](const RaycastResult& r) {
            for (GameObject* g = r.gameObject.get(); g; g = g->parent())
                if (g == panel) return false;
            return true;
        });
        RaycastResult sheet;
        sheet.gameObject = panel;
        if (Canvas* c = Canvas::Enclosing(panel)) {
            Canvas* sorting = c->sortingCanvas();
            sheet.canvas = sorting;
            sheet.sortingOrder = sorting->sortingOrder;
        }
        sheet.depth = -1;
        sheet.screenPosition = screenPoint;
        // Appended after the reversal and the filter, so the panel is hit only when none of its
        // content is.
        out.push_back(std::move(sheet));
    }
    return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.data.pointerEnter.get() != nullptr;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

std::vector<PointerEvent> EventSystem::PressesThisFrame() const {
    // The list is not emptied when a frame ends; the frame number marks it as stale until the next
    // press clears it.
    if (pressFrame_ != Time::frameCount()) return {};
    return presses_;
}

void EventSystem::Process(const PointerEvent& e) {
    if (processing_) {  // a handler feeding events in: they wait for the next update
        QueuePointer(e);
        return;
    }
    processing_ = true;
    Deliver(e);
    processing_ = false;
    if (clearPending_) {
        clearPending_ = false;
        ClearPointers();
    }
}

void EventSystem::Deliver(const PointerEvent& e) {
    auto [it, isNew] = pointers_.try_emplace(e.pointerId);
    Pointer& p = it->second;
    PointerEventData& data = p.data;
    // A new pointer starts at the event's own position, so its first delta is zero instead of a
    // jump from the default position.
    if (isNew) {
        data.pointerId = e.pointerId;
        data.position = e.position;
    }
    data.delta = e.position - data.position;
    data.position = e.position;

    // Hits are computed before any handler of this event runs, so the whole event works with the
    // same target even if a handler changes the scene.
    auto hits = RaycastAll(e.position);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* over = data.pointerCurrentRaycast.gameObject.get();

    switch (e.kind) {
        case PointerEvent::Kind::Down:
            if (pressFrame_ != Time::frameCount()) {
                presses_.clear();
                pressFrame_ = Time::frameCount();
            }
            presses_.push_back(e);
            // A pointer user needs no focus frame; the keyboard or gamepad brings it back.
            if (UISystem* ui = UISystem::Current()) ui->SetFocusShown(false);
            if (p.pressed) Release(p, over);  // a press that never saw its release
            data.button = e.button;
            // Hover is updated before the press, so a finger that touches down without an earlier
            // move still gives enter before down.
            HandleEnterExit(data, over);
            Press(p, over);
            break;
        case PointerEvent::Kind::Move:
            HandleEnterExit(data, over);
            if (p.pressed) Drag(p);
            break;
        case PointerEvent::Kind::Up:
            // Only the button that started the press ends it: letting go of the right button while
            // the left one holds the press changes nothing but hover.
            if (p.pressed && e.button == data.button) Release(p, over);
            if (e.isTouch()) {
                HandleEnterExit(data, nullptr);
                pointers_.erase(e.pointerId);  // a lifted finger is gone
            } else {
                HandleEnterExit(data, over);
            }
            break;
    }
}

void EventSystem::Press(Pointer& p, GameObject* over) {
    PointerEventData& data = p.data;
    p.pressed = true;
    data.eligibleForClick = true;
    data.delta = Vector2::zero();
    data.dragging = false;
    // Reset before the down handler runs, so a handler can clear it for this press and have
    // dragging start with the first movement.
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, data, &IPointerDownHandler::OnPointerDown);
    // Looked up apart from the down handler because the two may be different objects. Release
    // compares this one with what lies under the pointer then.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // An object that only handles clicks still takes the press, so its release counts.
    if (!pressed) pressed = clickHandler;

    float now = Time::unscaledTime();
    if (pressed && pressed == data.pointerPress.get() && now - data.clickTime < kMultiClickSeconds) ++data.clickCount;
    else data.clickCount = 1;
    data.clickTime = now;

    data.pointerPress = pressed;
    data.rawPointerPress = over;
    data.pointerClick = clickHandler;
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
}

void EventSystem::Drag(Pointer& p) {
    PointerEventData& data = p.data;
    GameObject* dragTarget = data.pointerDrag.get();
    if (!data.IsPointerMoving() || !dragTarget) return;
    if (!data.dragging) {
        float threshold = float(pixelDragThreshold);
        // Squares are compared to avoid a square root: with a threshold of 10, a move of 6 and 8
        // gives 36 + 64 = 100 and just starts the drag.
        bool far = (data.pressPosition - data.position).sqrMagnitude() >= threshold * threshold;
        if (!data.useDragThreshold || far) {
            ExecuteEvents::Execute<IBeginDragHandler>(dragTarget, data, &IBeginDragHandler::OnBeginDrag);
            // Set after the call, so OnBeginDrag still sees dragging as false and OnDrag sees it
            // as true.
            data.dragging = true;
        }
    }
    if (!data.dragging) return;
    // A drag taken by another object than the press cancels the press (no click).
    if (data.pointerPress.get() && data.pointerPress.get() != data.pointerDrag.get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.get(), data, &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        // With the press cleared here, the later Release has no pressed object left and does not
        // send it a second pointer-up.
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // The target is read again, because the handlers called above receive the data and may have
    // changed it.
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.get(), data, &IDragHandler::OnDrag);
}

void EventSystem::Release(Pointer& p, GameObject* over) {
    PointerEventData& data = p.data;
    p.pressed = false;
    GameObject* pressed = data.pointerPress.get();
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, data, &IPointerUpHandler::OnPointerUp);
    GameObject* upClickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // A click needs the same object at both ends. Pressing a button, sliding off and letting go
    // elsewhere gives it pointer-up but no click; sliding back before letting go still clicks.
    if (pressed && pressed == upClickHandler && data.pointerClick.get() == upClickHandler && data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, data, &IPointerClickHandler::OnPointerClick);
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerClick = nullptr;
    // Sent only if a drag really began, not for a press that stayed within the threshold. The
    // press fields are already cleared by now, but dragging is still true for the handler.
    if (data.pointerDrag.get() && data.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.get(), data, &IEndDragHandler::OnEndDrag);
    data.dragging = false;
    data.pointerDrag = nullptr;
}

namespace {
bool IsSelfOrAncestor(GameObject* maybeAncestor, GameObject* of) {
    for (GameObject* g = of; g; g = g->parent())
        if (g == maybeAncestor) return true;
    return false;
}
// Returns the nearest object that holds both, which may be one of the two themselves. It is null
// when either is null or they share no ancestor.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* g = a; g; g = g->parent())
        if (IsSelfOrAncestor(g, b)) return g;
    return nullptr;
}
}  // namespace

// Moves the hover from the old target to the new one, telling only the objects whose state
// changes. Going from button A to button B in the same panel sends exit to A and enter to B, while
// the panel and everything above it hear nothing.
void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
    GameObject* oldEnter = data.pointerEnter.get();
    if (!newEnter || !oldEnter) {
        // A destroyed target reads as null and its parent chain can no longer be walked, so the
        // recorded list says who is owed an exit. It is moved out first so that handlers cannot
        // alter it during the loop.
        auto hovered = std::move(data.hovered);
        data.hovered.clear();
        for (auto& h : hovered) ExecuteEvents::Execute<IPointerExitHandler>(h.get(), data, &IPointerExitHandler::OnPointerExit);
        data.pointerEnter = nullptr;
        if (!newEnter) return;
        oldEnter = nullptr;
    }
    if (oldEnter == newEnter) return;
    GameObject* root = CommonRoot(oldEnter, newEnter);
    for (GameObject* g = oldEnter; g && g != root; g = g->parent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(g, data, &IPointerExitHandler::OnPointerExit);
        // Entries whose object has since been destroyed are swept out along with this one.
        std::erase_if(data.hovered, [g](const Ref<GameObject>& r) { return r.get() == g || !r.get(); });
    }
    // Switched between the two loops: exit handlers still see the old target in the data, and
    // enter handlers see the new one.
    data.pointerEnter = newEnter;
    for (GameObject* g = newEnter; g && g != root; g = g->parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(g, data, &IPointerEnterHandler::OnPointerEnter);
        data.hovered.emplace_back(g);
    }
}

}  // namespace engine
