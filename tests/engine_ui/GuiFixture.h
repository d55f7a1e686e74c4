/*
 * Gives the toolkit's tests a running engine with a fixed screen, builders for small scenes and
 * simulated pointer input. Queued pointer events wait until Frame steps the runtime and the event
 * system hands them to the handlers. A Probe made by MakeTarget writes what it receives into
 * GuiWorld::events, and TakeEvents returns those lines and empties the list. GuiFixture joins this
 * world to a GoogleTest fixture, so each test starts with a new one.
 */
#pragma once
// Small scene builders and a recording handler shared by the toolkit's tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace uitest {

using namespace engine;

// Writes "<object>:<event>(<pointer id>)" lines, with the delta for drags.
class Probe : public BehaviourT<Probe>,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler,
              public IPointerEnterHandler,
              public IPointerExitHandler {
public:
    // The vector is borrowed and must be there for as long as events may arrive; null records
    // nothing.
    explicit Probe(std::vector<std::string>* log = nullptr) : log_(log) {}
    void OnPointerDown(PointerEventData& e) override { Write("Down", e); }
    void OnPointerUp(PointerEventData& e) override { Write("Up", e); }
    void OnPointerClick(PointerEventData& e) override { Write("Click", e); }
    void OnBeginDrag(PointerEventData& e) override { Write("BeginDrag", e); }
    void OnDrag(PointerEventData& e) override {
        // The delta is cut to whole numbers toward zero, so 2.7 shows as 2 and -0.6 as 0.
        Write("Drag", e, " " + std::to_string(int(e.delta.x)) + "," + std::to_string(int(e.delta.y)));
    }
    void OnEndDrag(PointerEventData& e) override { Write("EndDrag", e); }
    void OnPointerEnter(PointerEventData& e) override {
        if (hover) Write("Enter", e);
    }
    void OnPointerExit(PointerEventData& e) override {
        if (hover) Write("Exit", e);
    }
    // Off by default, so enter and exit lines appear only in tests that ask for them.
    bool hover = false;

private:
    // A drag by (5, -3) with pointer 0 on an object named Box gives "Box:Drag(0) 5,-3".
    void Write(const char* what, const PointerEventData& e, const std::string& extra = {}) {
        if (log_) log_->push_back(gameObject()->name() + ":" + what + "(" + std::to_string(e.pointerId) + ")" + extra);
    }
    std::vector<std::string>* log_;
};

// A runtime with a 800x600 screen.
struct GuiWorld {
    // Declared before the runtime, so it is built first and destroyed after it; ui refers into rt
    // and has to follow it.
    LogCapture log;
    Runtime rt;
    UISystem& ui = rt.System<UISystem>();
    std::vector<std::string> events;

    GuiWorld() { ui.SetScreenSize(Vector2(800, 600)); }

    static Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        RectTransform::Of(go);
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    // A rectangle of `size` at `pos` from its parent's centre.
    static RectTransform* MakeRect(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos = {}) {
        GameObject* go = GameObject::Create(name, parent);
        auto* rt = RectTransform::Of(go);
        // The anchors of a new rectangle sit at one point, so the size delta is the size itself.
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // A rectangle with an image that records the pointer events it handles.
    Probe* MakeTarget(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos = {}) {
        auto* rt = MakeRect(parent, name, size, pos);
        rt->gameObject()->AddComponent<Image>();
        return rt->gameObject()->AddComponent<Probe>(&events);
    }
    EventSystem* MakeEventSystem(const std::string& name = "EventSystem") {
        return GameObject::Create(name)->AddComponent<EventSystem>();
    }

    void Queue(PointerEvent::Kind kind, Vector2 pos, int id = 0, PointerEvent::Button b = PointerEvent::Button::Left) {
        PointerEvent e;
        e.kind = kind;
        e.pointerId = id;
        e.position = pos;
        e.button = b;
        EventSystem::QueuePointer(e);
    }
    void Down(Vector2 p, int id = 0) { Queue(PointerEvent::Kind::Down, p, id); }
    void Move(Vector2 p, int id = 0) { Queue(PointerEvent::Kind::Move, p, id); }
    void Up(Vector2 p, int id = 0) { Queue(PointerEvent::Kind::Up, p, id); }
    // Queued events are delivered in the frame's event-system update.
    void Frame() { rt.Step(); }
    std::vector<std::string> TakeEvents() {
        auto out = std::move(events);
        // A moved-from vector has no guaranteed content, so it is cleared to start the next round
        // empty.
        events.clear();
        return out;
    }
};

struct GuiFixture : ::testing::Test, GuiWorld {};

}  // namespace uitest
