/*
 * Queues pointer presses, moves and releases in screen pixels, runs a frame, and compares the
 * ordered text log of handler calls with the expected one. The tests pin down who receives an
 * event: drawing order, bubbling to a parent, the press remembered per pointer id, drags, clicks,
 * hover, and event systems being switched on and off. Probes write into the world's shared event
 * list, and reading that list empties it, so a comparison covers what was delivered since the
 * previous read. Queued events have no effect until a frame runs, and they are handled in the
 * order they were queued.
 */
#include <functional>

#include "GuiFixture.h"

using namespace engine;
using namespace uitest;

namespace {

// Three overlay canvases on an 800x600 screen (canvas origin at the screen centre):
//   Front (sorting 5, made first): E at x 300..340, y 200..240
//   Main  (sorting 0): A at 300..500 x 200..400, its child C (image, no handler) at
//         325..375 x 225..275, then B at 400..500 x 300..400
//   Back  (sorting -5): F over the whole screen
struct Routing : GuiWorld {
    Canvas *front, *main, *back;
    Probe *a, *b, *e, *f;
    GameObject* c;
    // Creation order matters here. Front is made before the canvases it must cover, so only its
    // sorting order can put it on top, and B is made after A so that it is the later sibling where
    // the two overlap.
    Routing() {
        front = MakeCanvas("Front", 5);
        e = MakeTarget(front->gameObject(), "E", {40, 40}, {-80, -80});
        main = MakeCanvas("Main", 0);
        a = MakeTarget(main->gameObject(), "A", {200, 200});
        c = MakeRect(a->gameObject(), "C", {50, 50}, {-50, -50})->gameObject();
        // C gets an image but no probe: it can be hit, yet the press has to travel up to A.
        c->AddComponent<Image>();
        b = MakeTarget(main->gameObject(), "B", {100, 100}, {50, 50});
        back = MakeCanvas("Back", -5);
        f = MakeTarget(back->gameObject(), "F", {800, 600});
        MakeEventSystem();
        Frame();
    }
    // Press and release are queued at one point and handled in the same frame, so a receiver that
    // handles them logs Down, Up and Click. Taking the events also empties the log for the next
    // tap.
    std::vector<std::string> Tap(Vector2 p) {
        Down(p);
        Up(p);
        Frame();
        return TakeEvents();
    }
};

// Builds the log of one complete tap with pointer 0: "B" gives B:Down(0), B:Up(0), B:Click(0). An
// empty name stands for no receiver and gives an empty list.
std::vector<std::string> Tapped(const std::string& who) {
    if (who.empty()) return {};
    return {who + ":Down(0)", who + ":Up(0)", who + ":Click(0)"};
}

}  // namespace

TEST(GuiEventRouting, PressGoesToTopmostTarget) {
    struct Case {
        const char* name;
        std::function<void(Routing&)> setup;
        Vector2 point;
        std::string receiver;  // empty: nobody
    };
    // The points are chosen for their overlaps. (450, 350) lies in B, A and F; (350, 250) in C, A
    // and F; (320, 220) in E, A and F; (700, 500) in F alone. Disabling B's image lets the press
    // fall through to A, but disabling B's probe does not: the image still takes the hit, and the
    // sibling A below is not a fallback.
    const std::vector<Case> cases = {
        {"later sibling draws on top", nullptr, {450, 350}, "B"},
        {"hit without handler bubbles to the parent", nullptr, {350, 250}, "A"},
        {"plain hit", nullptr, {310, 260}, "A"},
        {"higher sorting order beats hierarchy order", nullptr, {320, 220}, "E"},
        {"lowest canvas where nothing covers it", nullptr, {700, 500}, "F"},
        {"nothing outside every rectangle", [](Routing& r) { r.f->gameObject()->SetActive(false); }, {700, 500}, ""},
        {"inactive object passes through", [](Routing& r) { r.b->gameObject()->SetActive(false); }, {450, 350}, "A"},
        {"disabled image passes through", [](Routing& r) { r.b->gameObject()->GetComponent<Image>()->SetEnabled(false); },
         {450, 350}, "A"},
        {"raycast target off passes through", [](Routing& r) { r.b->gameObject()->GetComponent<Image>()->raycastTarget = false; },
         {450, 350}, "A"},
        {"transparent image still takes hits", [](Routing& r) { r.b->gameObject()->GetComponent<Image>()->color = Color::clear(); },
         {450, 350}, "B"},
        {"disabled handler blocks but receives nothing", [](Routing& r) { r.b->SetEnabled(false); }, {450, 350}, ""},
        {"disabled canvas hides its targets", [](Routing& r) { r.front->SetEnabled(false); }, {320, 220}, "A"},
        {"inactive parent hides its children", [](Routing& r) { r.a->gameObject()->SetActive(false); }, {350, 250}, "F"},
        {"sorting order changed at run time", [](Routing& r) { r.back->sortingOrder = 10; }, {450, 350}, "F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so an object switched off by one setup cannot affect the
        // next.
        Routing r;
        // Calling an empty std::function throws, so cases without a setup are skipped here. The
        // setup runs after the constructor's frame, which makes it a change to a scene that is
        // already running.
        if (c.setup) c.setup(r);
        EXPECT_EQ(r.Tap(c.point), Tapped(c.receiver));
    }
}

TEST(GuiEventRouting, RaycastAllListsTargetsTopmostFirst) {
    Routing r;
    // The list spans canvases: B before A by sibling order within Main (0), then F from Back (-5).
    // C and E do not contain the point, so they are absent.
    auto hits = EventSystem::current()->RaycastAll({450, 350});
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.gameObject->name());
    EXPECT_EQ(names, (std::vector<std::string>{"B", "A", "F"}));
}

TEST_F(GuiFixture, PointerIdsAreKeptApart) {
    auto* canvas = MakeCanvas("Canvas");
    MakeTarget(canvas->gameObject(), "L", {100, 100}, {-150, 0});  // x 200..300
    MakeTarget(canvas->gameObject(), "R", {100, 100}, {150, 0});   // x 500..600
    MakeEventSystem();
    Down({250, 300}, 0);
    Down({550, 300}, 1);
    // The release jumps 310 px from the press with no Move in between, and the expected log holds
    // no drag events: a release alone does not begin a drag.
    Up({560, 300}, 0);  // finger 0 lifts over R: L's release, no click, nothing for R
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"L:Down(0)", "R:Down(1)", "L:Up(0)"}));
    // Pointer 1 has kept its press on R across the frame boundary and through the other finger's
    // release, so it still gets its click.
    Up({550, 300}, 1);
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"R:Up(1)", "R:Click(1)"}));
}

TEST_F(GuiFixture, DragDeltasAreMeasuredPerPointer) {
    auto* canvas = MakeCanvas("Canvas");
    MakeTarget(canvas->gameObject(), "L", {200, 200}, {-200, 0});  // x 100..300
    MakeTarget(canvas->gameObject(), "R", {200, 200}, {200, 0});   // x 500..700
    MakeEventSystem();
    Down({200, 300}, 3);
    Down({600, 300}, 4);
    Move({205, 300}, 3);   // inside the drag threshold: no drag yet
    // The logged delta is 10,0, not 15,0: it is measured from the previous move at x 205, although
    // that move was too short to start a drag. BeginDrag and the first Drag both come from this
    // one move.
    Move({215, 300}, 3);   // 15 px from the press: the drag starts with this move's delta
    Move({600, 280}, 4);   // the other finger: its delta is from its own last position
    Move({215, 290}, 3);
    Move({400, 290}, 3);   // a drag goes on off the target
    // Released where the last move ended, outside L's x 100..300, so there is no Click. Up is
    // expected before EndDrag.
    Up({400, 290}, 3);
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{
                                "L:Down(3)", "R:Down(4)", "L:BeginDrag(3)", "L:Drag(3) 10,0", "R:BeginDrag(4)",
                                "R:Drag(4) 0,-20", "L:Drag(3) 0,-10", "L:Drag(3) 185,0", "L:Up(3)", "L:EndDrag(3)"}));
}

TEST_F(GuiFixture, ClickOnlyWhenReleasedOverThePressedObject) {
    auto* canvas = MakeCanvas("Canvas");
    MakeTarget(canvas->gameObject(), "L", {100, 100}, {-150, 0});
    MakeTarget(canvas->gameObject(), "R", {100, 100}, {150, 0});
    MakeEventSystem();
    struct Case {
        const char* name;
        std::vector<Vector2> path;  // press at the first point, release at the last
        std::vector<std::string> expected;
    };
    // In the last case the move to 255 stays within the drag threshold, the jump to 550 starts the
    // drag with 295,0, and the way back gives -295,0. Having dragged does not cancel the click;
    // what counts is the object under the release. EndDrag comes after Click.
    const std::vector<Case> cases = {
        {"released on the pressed object", {{250, 300}, {252, 300}}, {"L:Down(0)", "L:Up(0)", "L:Click(0)"}},
        {"released over another object", {{250, 300}, {550, 300}}, {"L:Down(0)", "L:Up(0)"}},
        {"released over nothing", {{250, 300}, {400, 300}}, {"L:Down(0)", "L:Up(0)"}},
        {"left and came back", {{250, 300}, {255, 300}, {550, 300}, {255, 300}, {255, 300}},
         {"L:Down(0)", "L:BeginDrag(0)", "L:Drag(0) 295,0", "L:Drag(0) -295,0", "L:Up(0)", "L:Click(0)", "L:EndDrag(0)"}},
    };
    // The cases share one scene, so each path has to end in a release and each log has to be taken
    // before the next press.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Down(c.path.front());
        // Only the points between the first and the last become moves; a path of two points sends
        // none. Writing i + 1 < size avoids subtracting from an unsigned size.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) Move(c.path[i]);
        Up(c.path.back());
        Frame();
        EXPECT_EQ(TakeEvents(), c.expected);
    }
}

TEST_F(GuiFixture, ReceiversThatBecomeInactiveOrDisabledGetNothing) {
    auto* canvas = MakeCanvas("Canvas");
    Probe* l = MakeTarget(canvas->gameObject(), "L", {100, 100}, {-150, 0});
    Probe* r = MakeTarget(canvas->gameObject(), "R", {100, 100}, {150, 0});
    MakeEventSystem();
    Down({250, 300}, 0);
    Down({550, 300}, 1);
    // The presses must be delivered before the receivers are switched off; otherwise there would
    // be no remembered press to test.
    Frame();
    l->gameObject()->SetActive(false);
    // L loses its whole object, while R keeps its object and image and loses only the handler. R's
    // move of 20 px is long enough to start a drag, and both releases are inside the pressed
    // rectangles, so drag, up and click would be logged if the receivers were still called.
    r->SetEnabled(false);
    Move({240, 300}, 0);
    Move({530, 300}, 1);
    Up({240, 300}, 0);
    Up({530, 300}, 1);
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"L:Down(0)", "R:Down(1)"}));
}

TEST_F(GuiFixture, PressWithoutAPressHandlerStillClicks) {
    // An object that handles only clicks takes the press itself.
    struct ClickOnly : BehaviourT<ClickOnly>, IPointerClickHandler {
        int clicks = 0;
        void OnPointerClick(PointerEventData&) override { ++clicks; }
    };
    auto* canvas = MakeCanvas("Canvas");
    auto* rect = MakeRect(canvas->gameObject(), "Only", {100, 100});
    rect->gameObject()->AddComponent<Image>();
    auto* h = rect->gameObject()->AddComponent<ClickOnly>();
    MakeEventSystem();
    Down({400, 300});
    Up({400, 300});
    Frame();
    EXPECT_EQ(h->clicks, 1);
}

TEST_F(GuiFixture, HoverEntersAndExits) {
    auto* canvas = MakeCanvas("Canvas");
    Probe* p = MakeTarget(canvas->gameObject(), "P", {100, 100});
    // Probes keep quiet about Enter and Exit unless this is set, which keeps the logs of the other
    // tests short.
    p->hover = true;
    MakeEventSystem();
    Move({400, 300}, PointerEvent::kMouseId);
    // Still inside P (x 350..450), so no second Enter is logged.
    Move({410, 300}, PointerEvent::kMouseId);
    Move({700, 300}, PointerEvent::kMouseId);
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"P:Enter(-1)", "P:Exit(-1)"}));
    // A lifted finger leaves whatever it was over.
    Down({400, 300}, 2);
    // Enter comes before Down because the finger arrives with its press. Exit follows Click
    // without any further move.
    Up({400, 300}, 2);
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"P:Enter(2)", "P:Down(2)", "P:Up(2)", "P:Click(2)", "P:Exit(2)"}));
}

TEST_F(GuiFixture, OnlyTheFirstEventSystemWorks) {
    auto* canvas = MakeCanvas("Canvas");
    MakeTarget(canvas->gameObject(), "P", {100, 100});
    EventSystem* first = MakeEventSystem("First");
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    // The warning is expected as soon as the second component is added, before a frame has run.
    EventSystem* second = MakeEventSystem("Second");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "More than one event system is enabled; only the first one handles pointer input."));
    EXPECT_EQ(EventSystem::current(), first);

    Down({400, 300});
    Up({400, 300});
    Frame();
    EXPECT_EQ(TakeEvents().size(), 3u);  // delivered once, not by both

    // Deactivating the first system hands the role to the second at once, and the list of event
    // systems shrinks to one.
    first->gameObject()->SetActive(false);
    EXPECT_EQ(EventSystem::current(), second);
    Down({400, 300});
    Up({400, 300});
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"P:Down(0)", "P:Up(0)", "P:Click(0)"}));
    EXPECT_EQ(ui.eventSystems().size(), 1u);
}

TEST_F(GuiFixture, EventsWithoutAnEventSystemAreDropped) {
    auto* canvas = MakeCanvas("Canvas");
    MakeTarget(canvas->gameObject(), "P", {100, 100});
    Down({400, 300});
    // This frame consumes the press while no event system exists. Were it kept, the later frame
    // would log Down, Up and Click.
    Frame();
    MakeEventSystem();
    Up({400, 300});
    Frame();
    EXPECT_TRUE(TakeEvents().empty());  // the release of an unseen press goes nowhere
}

TEST_F(GuiFixture, AHandlerMaySwitchTheEventSystemOff) {
    struct SwitchOff : BehaviourT<SwitchOff>, IPointerDownHandler {
        GameObject* target = nullptr;
        // Deactivates the event system from inside its own delivery, while later events of the
        // same frame are still waiting.
        void OnPointerDown(PointerEventData&) override { target->SetActive(false); }
    };
    auto* canvas = MakeCanvas("Canvas");
    auto* rect = MakeRect(canvas->gameObject(), "Off", {100, 100});
    rect->gameObject()->AddComponent<Image>();
    EventSystem* es = MakeEventSystem();
    rect->gameObject()->AddComponent<SwitchOff>()->target = es->gameObject();
    MakeTarget(canvas->gameObject(), "P", {100, 100}, {200, 0});
    Down({400, 300});
    Up({400, 300});
    Down({600, 300}, 1);
    Frame();
    EXPECT_EQ(EventSystem::current(), nullptr);
    EXPECT_EQ(es->GetPointerData(0), nullptr);  // its pointers are gone
    // The events behind the one that switched it off found no event system that frame.
    es->gameObject()->SetActive(true);
    rect->gameObject()->SetActive(false);
    // Pointer 1's press was dropped with the rest of that frame, so this release has no press to
    // belong to and logs nothing. The full tap that follows shows that the reactivated system
    // works normally.
    Up({600, 300}, 1);
    Frame();
    EXPECT_TRUE(TakeEvents().empty());
    Down({600, 300}, 1);
    Up({600, 300}, 1);
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"P:Down(1)", "P:Up(1)", "P:Click(1)"}));
}
