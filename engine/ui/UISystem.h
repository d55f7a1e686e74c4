#pragma once
// The toolkit's per-runtime state: the canvases and event systems that are enabled, the
// pointer events waiting for the event system, the layout rebuild queue, and the drawing
// of every canvas through the renderer's draw frame.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class Canvas;
class DrawFrame;
class EventSystem;
class Graphic;
class LayoutGroup;
class ModalPanel;
class RectTransform;

class UISystem final : public RuntimeSystem {
public:
    // Runs before the renderer so layouts are rebuilt before canvases draw.
    static constexpr int kOrder = 900000;

    UISystem();
    ~UISystem() override;

    // The toolkit of the current runtime (created on first use); null without a runtime.
    static UISystem* Current();

    int Order() const override { return kOrder; }
    void BeginFrame() override;
    void Render() override;
    void EndOfFrame() override;
    void Shutdown() override;

    // Screen size in pixels: the renderer's surface, unless set here (tests, tools).
    Vector2 screenSize() const;
    void SetScreenSize(std::optional<Vector2> size) { screenOverride_ = size; }

    // Scalers, root rectangles and pending layouts, in that order. Cheap when nothing
    // changed; the event system runs it before hit-testing.
    void RefreshCanvases();

    // Canvases, in enable order.
    void Register(Canvas* c);
    void Unregister(Canvas* c);
    std::vector<Canvas*> canvases() const;

    // Event systems, in enable order; the first is the current one.
    void Register(EventSystem* es);
    void Unregister(EventSystem* es);
    EventSystem* currentEventSystem() const;
    std::vector<EventSystem*> eventSystems() const;

    // Modal panels, in the order they were shown. The topmost is the one drawn on top: of
    // the highest canvas sorting order, and of those the last shown.
    void Register(ModalPanel* m);
    void Unregister(ModalPanel* m);
    ModalPanel* topmostModal() const;
    // Whether the focused control of the topmost modal panel wears the focus frame: from
    // the keyboard's or gamepad's use until the next pointer press.
    bool focusShown() const { return focusShown_; }
    void SetFocusShown(bool shown) { focusShown_ = shown; }

    // Layout groups are watched for changes among their children (added, removed,
    // shown, hidden, reordered), which request a rebuild.
    void Register(LayoutGroup* g);
    void Unregister(LayoutGroup* g);

    // Pointer events wait here until the current event system's update takes them.
    // They are dropped at the end of a frame without an event system.
    void QueuePointer(const PointerEvent& e) { pointerQueue_.push_back(e); }
    std::vector<PointerEvent> TakePointerEvents();

    // Layout rebuilds: the root of the layout a rectangle belongs to is rebuilt before
    // the next hit test or drawing.
    void MarkLayoutForRebuild(RectTransform* rect);
    void ProcessLayoutRebuilds();
    bool layoutRebuildPending() const { return !layoutQueue_.empty(); }

    // The graphics of every enabled root canvas in drawing order (bottom first), for
    // hit-testing and drawing.
    struct DrawnGraphic {
        Graphic* graphic;
        Canvas* canvas;  // the canvas it sorts with
        int depth;       // position in drawing order, bottom first
    };
    std::vector<DrawnGraphic> CollectGraphics() const;

    // Fills the frame's layers with every canvas (the renderer calls it).
    void Draw(DrawFrame& frame);

private:
    void WatchLayoutGroups();
    void DrawFocusFrame(DrawFrame& frame, Vector2 frameScale) const;
    void EnsureDrawSource();

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<EventSystem>> eventSystems_;
    std::vector<Ref<ModalPanel>> modals_;
    bool focusShown_ = false;
    struct WatchedGroup {
        Ref<LayoutGroup> group;
        std::vector<uint64_t> signature;
    };
    std::vector<WatchedGroup> layoutGroups_;
    std::vector<PointerEvent> pointerQueue_;
    std::vector<Ref<RectTransform>> layoutQueue_;
    std::vector<Ref<RectTransform>> deferredLayoutQueue_;
    std::optional<Vector2> screenOverride_;
    int drawSourceToken_ = 0;
    bool processingLayout_ = false;
};

}  // namespace engine
