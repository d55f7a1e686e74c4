/*
 * Runs the UI for each frame: sizes the root canvases, notices changed children of layout groups,
 * works off queued layout rebuilds and draws the graphics in order. Canvases, event systems, modal
 * panels and layout groups register here and are held by Ref, so entries whose object is gone are
 * skipped and swept out. BeginFrame and Render both refresh canvases and layout; Draw is called
 * back by the renderer once EnsureDrawSource has registered it. Layout requests made during a
 * rebuild pass go to a second queue.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawFrame.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// Keeps registration order, which decides the event system that currentEventSystem returns: the
// first active one.
template <class T>
void AddUnique(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [](const Ref<T>& r) { return !r.get(); });
    for (auto& r : list)
        if (r.get() == item) return;
    list.emplace_back(item);
}
template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r.get() || r.get() == item; });
}

// Sibling indices from the scene root down to `go`, with the scene's place first: the
// order canvases of equal sorting order draw in.
std::vector<int> HierarchyPath(const GameObject* go) {
    // Built from the leaf upwards and then reversed, so the scene index is pushed last. The second
    // child of the first root in scene 0 gives 0, 0, 1. Vectors compare element by element and a
    // prefix sorts first, so a parent comes before its descendants.
    std::vector<int> path;
    for (const GameObject* g = go; g; g = g->parent()) path.push_back(g->transform().GetSiblingIndex());
    Scene* scene = go->scene();
    int sceneIndex = 0;
    if (Runtime* rt = Runtime::Current()) {
        auto scenes = rt->scenes().AllScenes();
        for (size_t i = 0; i < scenes.size(); ++i)
            if (scenes[i] == scene) sceneIndex = int(i);
    }
    path.push_back(sceneIndex);
    std::reverse(path.begin(), path.end());
    return path;
}

struct SortingUnit {
    Canvas* canvas;
    bool camera;
    std::vector<int> path;
};

// Graphics below `go` that draw with `unit`, in hierarchy order; nested canvases that
// sort on their own become units of their own.
void CollectUnder(GameObject* go, Canvas* unit, std::vector<Graphic*>& out, std::vector<Canvas*>& nestedUnits) {
    if (!go->IsAlive() || !go->activeInHierarchy()) return;
    // A nested canvas that does not override sorting falls through, and its graphics join this
    // unit's list. The test against unit keeps the starting canvas from being queued again under
    // itself.
    if (auto* c = go->GetComponent<Canvas>(); c && c != unit) {
        if (!c->IsActiveAndEnabled()) return;  // a disabled canvas hides everything below it
        if (c->overrideSorting) {
            nestedUnits.push_back(c);
            return;
        }
    }
    // An object's own graphics go in before those of its children, so children draw on top.
    for (auto* g : go->GetComponents<Graphic>())
        if (g->IsActive()) out.push_back(g);
    for (size_t i = 0; i < go->children().size(); ++i) CollectUnder(go->children()[i].get(), unit, out, nestedUnits);
}

}  // namespace

UISystem::UISystem() = default;
UISystem::~UISystem() = default;

UISystem* UISystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->System<UISystem>() : nullptr;
}

void UISystem::BeginFrame() { RefreshCanvases(); }

void UISystem::Render() {
    EnsureDrawSource();
    // Refreshed a second time, so that what changed since BeginFrame is laid out before it is
    // drawn.
    RefreshCanvases();
}

void UISystem::EndOfFrame() {
    // Events queued after the event system's update wait for the next one; without an
    // event system nobody will take them.
    if (!currentEventSystem()) pointerQueue_.clear();
}

void UISystem::Shutdown() {
    // The draw source captures this, so the renderer must drop it before the system goes away.
    // Token 0 means none is registered, which lets a second call skip the removal.
    if (drawSourceToken_)
        if (Runtime* rt = Runtime::Current())
            if (auto* r = rt->FindSystem<Renderer>()) r->RemoveDrawSource(drawSourceToken_);
    drawSourceToken_ = 0;
    pointerQueue_.clear();
    layoutQueue_.clear();
}

void UISystem::EnsureDrawSource() {
    if (drawSourceToken_) return;
    if (Renderer* r = Renderer::Current()) drawSourceToken_ = r->AddDrawSource([this](DrawFrame& f) { Draw(f); });
}

Vector2 UISystem::screenSize() const {
    if (screenOverride_) return *screenOverride_;
    return {float(Screen::width()), float(Screen::height())};
}

void UISystem::RefreshCanvases() {
    Vector2 screen = screenSize();
    for (Canvas* c : canvases()) {
        if (!c->isRootCanvas()) continue;
        if (auto* scaler = c->gameObject()->GetComponent<CanvasScaler>(); scaler && scaler->IsActive())
            scaler->Handle(*c, screen);
        c->UpdateRootRect(screen);
    }
    // Watched first, so rebuilds that the groups ask for in reply run in the pass right after.
    WatchLayoutGroups();
    ProcessLayoutRebuilds();
}

void UISystem::Register(Canvas* c) { AddUnique(canvases_, c); }
void UISystem::Unregister(Canvas* c) { RemoveItem(canvases_, c); }

std::vector<Canvas*> UISystem::canvases() const {
    std::vector<Canvas*> out;
    for (auto& r : canvases_)
        if (Canvas* c = r.get(); c && c->IsActive()) out.push_back(c);
    return out;
}

void UISystem::Register(EventSystem* es) { AddUnique(eventSystems_, es); }
void UISystem::Unregister(EventSystem* es) { RemoveItem(eventSystems_, es); }

EventSystem* UISystem::currentEventSystem() const {
    for (auto& r : eventSystems_)
        if (EventSystem* es = r.get(); es && es->IsActive()) return es;
    return nullptr;
}

std::vector<EventSystem*> UISystem::eventSystems() const {
    std::vector<EventSystem*> out;
    for (auto& r : eventSystems_)
        if (EventSystem* es = r.get(); es && es->IsActive()) out.push_back(es);
    return out;
}

void UISystem::Register(ModalPanel* m) {
    // Shown again: on top again.
    RemoveItem(modals_, m);
    modals_.emplace_back(m);
}
void UISystem::Unregister(ModalPanel* m) { RemoveItem(modals_, m); }

ModalPanel* UISystem::topmostModal() const {
    // The one drawn on top: of the highest sorting order, and of those the last shown (a
    // panel opened from another on its canvas is above it).
    ModalPanel* top = nullptr;
    int topOrder = 0;
    for (const auto& r : modals_) {
        ModalPanel* m = r.get();
        if (!m || !m->IsActive()) continue;
        Canvas* canvas = Canvas::Enclosing(m->gameObject());
        const int order = canvas ? canvas->sortingCanvas()->sortingOrder : 0;
        // The list is in the order shown, and letting equal orders pass gives a tie to the later
        // panel: orders 0, 5, 5 pick the third. A panel under no canvas counts as 0.
        if (!top || order >= topOrder) {
            top = m;
            topOrder = order;
        }
    }
    return top;
}

void UISystem::Register(LayoutGroup* g) {
    for (auto& w : layoutGroups_)
        if (w.group.get() == g) return;
    // The empty signature makes the first watch report a group that already has children.
    layoutGroups_.push_back({Ref<LayoutGroup>(g), {}});
}

void UISystem::Unregister(LayoutGroup* g) {
    std::erase_if(layoutGroups_, [g](const WatchedGroup& w) { return !w.group.get() || w.group.get() == g; });
}

void UISystem::WatchLayoutGroups() {
    std::erase_if(layoutGroups_, [](const WatchedGroup& w) { return !w.group.get(); });
    // Goes by index and holds no reference, since the callback may register a group and move the
    // vector's storage; the new signature is stored before the call for the same reason.
    for (size_t i = 0; i < layoutGroups_.size(); ++i) {
        LayoutGroup* g = layoutGroups_[i].group.get();
        if (!g || !g->IsActive()) continue;
        std::vector<uint64_t> sig;
        // One number per living child, the id doubled plus the active bit: id 21 gives 43 when
        // active and 42 when not. Adding, removing, reordering or toggling a child changes the
        // list.
        for (auto& ch : g->gameObject()->children())
            if (ch->IsAlive()) sig.push_back(ch->GetInstanceID() * 2 + (ch->activeSelf() ? 1 : 0));
        if (sig != layoutGroups_[i].signature) {
            layoutGroups_[i].signature = std::move(sig);
            g->OnTransformChildrenChanged();
        }
    }
}

std::vector<PointerEvent> UISystem::TakePointerEvents() {
    std::vector<PointerEvent> out;
    out.swap(pointerQueue_);
    return out;
}

void UISystem::MarkLayoutForRebuild(RectTransform* rect) {
    RectTransform* root = LayoutRebuilder::FindLayoutRoot(rect);
    if (!root) return;
    // Requests made while a pass runs wait for the next one, so a layout that keeps
    // changing itself cannot spin.
    auto& queue = processingLayout_ ? deferredLayoutQueue_ : layoutQueue_;
    // One entry per root is enough, however many of its descendants ask.
    for (auto& r : queue)
        if (r.get() == root) return;
    queue.emplace_back(root);
}

void UISystem::ProcessLayoutRebuilds() {
    if (processingLayout_) return;
    processingLayout_ = true;
    auto queue = std::move(layoutQueue_);
    layoutQueue_.clear();
    // Shallow roots first: a rebuild of an outer layout may resize the inner ones.
    auto depth = [](RectTransform* r) {
        int d = 0;
        for (GameObject* g = r->gameObject(); g; g = g->parent()) ++d;
        return d;
    };
    // Dead entries must go before the sort, which reads the depth through each pointer.
    std::erase_if(queue, [](const Ref<RectTransform>& r) { return !r.get(); });
    std::stable_sort(queue.begin(), queue.end(),
                     [&](const Ref<RectTransform>& a, const Ref<RectTransform>& b) { return depth(a.get()) < depth(b.get()); });
    for (auto& r : queue) {
        RectTransform* root = r.get();
        // Checked again, since an earlier rebuild in this loop may have destroyed or deactivated
        // this root.
        if (!root || !root->gameObject()->activeInHierarchy()) continue;
        LayoutRebuilder::Rebuild(root);
    }
    processingLayout_ = false;
    // Only now do the requests made during the pass move over; they wait for the next call.
    for (auto& r : deferredLayoutQueue_) layoutQueue_.push_back(std::move(r));
    deferredLayoutQueue_.clear();
}

std::vector<UISystem::DrawnGraphic> UISystem::CollectGraphics() const {
    std::vector<SortingUnit> units;
    std::vector<std::pair<Canvas*, std::vector<Graphic*>>> collected;
    std::vector<Canvas*> pending;
    for (Canvas* c : canvases())
        if (c->isRootCanvas()) pending.push_back(c);
    // Nested canvases that sort on their own join the list being worked off, so units can nest to
    // any depth. The order they come out in does not matter, as the sort below sets it.
    while (!pending.empty()) {
        Canvas* c = pending.back();
        pending.pop_back();
        std::vector<Graphic*> graphics;
        std::vector<Canvas*> nested;
        CollectUnder(c->gameObject(), c, graphics, nested);
        units.push_back({c, c->drawsThroughCamera(), HierarchyPath(c->gameObject())});
        collected.emplace_back(c, std::move(graphics));
        for (Canvas* n : nested) pending.push_back(n);
    }
    std::vector<size_t> order(units.size());
    // Indices are sorted rather than units, because units and collected match by position.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Camera canvases draw with the world, under every overlay; then by sorting order,
    // then by their place in the hierarchy.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const SortingUnit& x = units[a];
        const SortingUnit& y = units[b];
        // A camera canvas of order 5 thus still comes before an overlay of order -1.
        if (x.camera != y.camera) return x.camera;
        if (x.canvas->sortingOrder != y.canvas->sortingOrder) return x.canvas->sortingOrder < y.canvas->sortingOrder;
        return x.path < y.path;
    });
    // The last field of an entry numbers the graphics in drawing order from 0, so later ones have
    // higher numbers.
    std::vector<DrawnGraphic> out;
    for (size_t i : order)
        for (Graphic* g : collected[i].second) out.push_back({g, collected[i].first, int(out.size())});
    return out;
}

}  // namespace engine

namespace engine {

void UISystem::Draw(DrawFrame& frame) {
    Vector2 screen = screenSize();
    Vector2 frameSize = frame.screenSize();
    // A frame without a size is taken to be as large as the screen, which makes the scale 1. A 960
    // by 540 frame for a 1920 by 1080 screen gives 0.5 on both axes.
    if (frameSize.x <= 0 || frameSize.y <= 0) frameSize = screen;
    Vector2 frameScale{screen.x > 0 ? frameSize.x / screen.x : 1.0f, screen.y > 0 ? frameSize.y / screen.y : 1.0f};
    for (const DrawnGraphic& d : CollectGraphics()) {
        Canvas* unit = d.canvas;
        GraphicDrawContext ctx;
        ctx.canvas = unit;
        ctx.camera = unit->eventCamera();
        // Camera canvases draw with the world layer, above the sprites; overlays in
        // their sorting order above everything.
        ctx.list = ctx.camera ? &frame.World() : &frame.Overlay(unit->sortingOrder);
        ctx.scaleFactor = unit->rootCanvas()->scaleFactor();
        ctx.frameSize = frameSize;
        ctx.frameScale = frameScale;
        d.graphic->Draw(ctx);
    }
    if (focusShown_) DrawFocusFrame(frame, frameScale);
}

void UISystem::DrawFocusFrame(DrawFrame& frame, Vector2 frameScale) const {
    ModalPanel* modal = topmostModal();
    Selectable* focused = modal ? modal->focused() : nullptr;
    if (!focused) return;
    Canvas* canvas = Canvas::Enclosing(focused->gameObject());
    if (!canvas) return;
    canvas = canvas->sortingCanvas();
    // Drawn after every graphic of the control's layer: above the control and its panel.
    DrawList& list = canvas->eventCamera() ? frame.World() : frame.Overlay(canvas->sortingOrder);
    Rect r = ModalPanel::ScreenRectOf(*focused);
    r = Rect(r.x * frameScale.x, r.y * frameScale.y, r.width * frameScale.x, r.height * frameScale.y);
    const float unit = std::max(1.0f, canvas->rootCanvas()->scaleFactor() * frameScale.y);
    // A light ring on a dark one, so it shows on light and dark controls alike.
    auto ring = [&list](Rect o, float w, Color c) {
        list.AddRect(Rect(o.x, o.y, o.width, w), c);
        list.AddRect(Rect(o.x, o.yMax() - w, o.width, w), c);
        // The side bars leave out the corners that the top and bottom bars cover, or the
        // translucent dark colour would be laid on twice there.
        list.AddRect(Rect(o.x, o.y + w, w, o.height - 2 * w), c);
        list.AddRect(Rect(o.xMax() - w, o.y + w, w, o.height - 2 * w), c);
    };
    // At unit 1 the pad is 10, the light ring 6 and the dark one 3. For a control starting at x =
    // 100 the dark ring starts at 87, the light one runs from 90 to 96, and a gap of 4 is left.
    const float pad = std::max(4.0f, 10 * unit), light = std::max(3.0f, 6 * unit), dark = std::max(2.0f, 3 * unit);
    Rect outer(r.x - pad - dark, r.y - pad - dark, r.width + 2 * (pad + dark), r.height + 2 * (pad + dark));
    ring(outer, dark, Color(0.13f, 0.07f, 0.03f, 0.9f));
    Rect inner(outer.x + dark, outer.y + dark, outer.width - 2 * dark, outer.height - 2 * dark);
    ring(inner, light, Color(1.0f, 0.85f, 0.25f, 1.0f));
}

}  // namespace engine
