/*
 * Resolves anchors, pivot and size delta into a rectangle and keeps the Transform's local position
 * in step with them. No anchored position is stored: it is the local position minus a reference
 * point derived from the parent's rectangle, so changing an anchor, a pivot or a parent's size
 * would silently alter it. The setters for those values therefore go through Change, which records
 * the anchored positions of this rectangle and those below, applies the edit, writes the positions
 * back and then sends the notifications.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Anchored positions and sizes of a subtree, taken before a change of this rectangle so
// that the rectangles below keep their anchored positions through it.
struct RectTransform::Snapshot {
    RectTransform* rect;
    Vector2 anchored;
    // Not written back, since sizes follow from the anchors and the parent; it is compared
    // afterwards to decide whether to notify.
    Vector2 size;
    std::vector<Snapshot> children;

    static void Take(const GameObject& go, std::vector<Snapshot>& out) {
        for (auto& ch : go.children()) {
            if (!ch->IsAlive()) continue;
            auto* rt = ch->GetComponent<RectTransform>();
            if (!rt) continue;  // a plain object keeps its Transform; its subtree is not ours
            // Both values are computed from the parent's present rectangle, so they have to be
            // taken before the edit.
            Snapshot s{rt, rt->anchoredPosition(), rt->rect().size(), {}};
            Take(*ch, s.children);
            out.push_back(std::move(s));
        }
    }
    static void Restore(std::vector<Snapshot>& list) {
        for (auto& s : list) {
            s.rect->WriteAnchored(s.anchored);
            // The subtree is rewritten before this rectangle is notified, so its callbacks find
            // everything recorded below it already in place.
            Restore(s.children);
            if (s.rect->rect().size() != s.size) s.rect->NotifyDimensionsChanged();
        }
    }
};

RectTransform* RectTransform::Of(GameObject* go) {
    // A dying object gets no new component: its components ask for the rectangle in the
    // OnDisable of their teardown, and adding one then would change the list being torn down.
    if (!go || !go->IsAlive()) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    GameObject* go = gameObject();
    GameObject* p = go ? go->parent() : nullptr;
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRectValue() const {
    RectTransform* p = parentRect();
    // Without a parent rectangle the anchors add no size and the reference point is the origin.
    return p ? p->rect() : Rect{};
}

// The pivot picks a point within the anchors' span, and that fraction is applied to the parent's
// rectangle. With anchors 0 to 0.5 and pivot 0.5 the fraction is 0.25; in a parent running from
// -100 to 100 the reference is -50.
Vector2 RectTransform::AnchorReference() const {
    Rect pr = parentRectValue();
    float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
    float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
    return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

Vector2 RectTransform::anchoredPosition() const {
    Transform* t = transform();
    Vector3 lp = t ? t->localPosition() : Vector3{};
    return lp.xy() - AnchorReference();
}

Vector3 RectTransform::anchoredPosition3D() const {
    Transform* t = transform();
    Vector2 a = anchoredPosition();
    return {a.x, a.y, t ? t->localPosition().z : 0.0f};
}

void RectTransform::WriteAnchored(Vector2 v) {
    Transform* t = transform();
    if (!t) return;
    Vector2 ref = AnchorReference();
    Vector3 lp = t->localPosition();
    Vector3 next{ref.x + v.x, ref.y + v.y, lp.z};
    // Writing only on a real difference spares the Transform a needless update; z is carried over
    // unchanged.
    if (next.x != lp.x || next.y != lp.y) t->SetLocalPosition(next);
}

template <class Fn>
void RectTransform::Change(Fn&& fn) {
    // The order matters: everything is read under the old values, fn then edits the fields
    // directly, and only after that are positions rewritten against the new reference points.
    Vector2 anchored = anchoredPosition();
    Rect before = rect();
    std::vector<Snapshot> below;
    if (GameObject* go = gameObject()) Snapshot::Take(*go, below);
    fn();
    WriteAnchored(anchored);
    Snapshot::Restore(below);
    // The whole rectangle is compared, not just its size, so a pivot change notifies too: on a
    // width of 100, going from pivot 0.5 to 0 moves x from -50 to 0.
    if (rect() != before) NotifyDimensionsChanged();
}

void RectTransform::NotifyDimensionsChanged() {
    GameObject* go = gameObject();
    if (!go) return;
    for (auto* b : go->GetComponents<UIBehaviour>())
        if (b->IsActive()) b->OnRectTransformDimensionsChange();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Change([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
    Change([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Both anchors change in one step, so the behaviours are never notified with only one of them
    // applied.
    Change([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(Vector2 v) {
    // The anchored position is kept, so the rectangle itself shifts. With coinciding anchors and a
    // width of 100, going from pivot 0.5 to 0 moves it 50 to the right.
    Change([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
    // An unchanged size skips the snapshot of the subtree and the notifications.
    if (v.x == sizeDelta_.x && v.y == sizeDelta_.y) return;
    Change([&] { sizeDelta_ = v; });
}

void RectTransform::SetAnchoredPosition(Vector2 v) { WriteAnchored(v); }

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    Transform* t = transform();
    if (!t) return;
    Vector2 ref = AnchorReference();
    t->SetLocalPosition({ref.x + v.x, ref.y + v.y, v.z});
}

Vector2 RectTransform::offsetMin() const {
    Vector2 a = anchoredPosition();
    return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}
Vector2 RectTransform::offsetMax() const {
    Vector2 a = anchoredPosition();
    return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}

// Moves the lower-left corner and leaves the upper-right where it is. With pivot 0.5, size 100 and
// position 0, the left offset is -50; setting -30 gives off 20, size 80 and position 10, so the
// right offset stays 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 off = v - offsetMin();
    Vector2 a = anchoredPosition();
    Vector2 size{sizeDelta_.x - off.x, sizeDelta_.y - off.y};
    Vector2 pos{a.x + off.x * (1 - pivot_.x), a.y + off.y * (1 - pivot_.y)};
    // SetSizeDelta keeps the anchored position, so the shifted one, computed from the old values,
    // needs its own write.
    SetSizeDelta(size);
    SetAnchoredPosition(pos);
}
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 off = v - offsetMax();
    Vector2 a = anchoredPosition();
    Vector2 size{sizeDelta_.x + off.x, sizeDelta_.y + off.y};
    // The shift is weighted by the pivot itself here, because the lower-left corner is the one
    // that stays. From size 100 at position 0 with pivot 0.5, setting 70 gives size 120 and
    // position 10, and the left offset remains -50.
    Vector2 pos{a.x + off.x * pivot_.x, a.y + off.y * pivot_.y};
    SetSizeDelta(size);
    SetAnchoredPosition(pos);
}

// Computed on each call by going up through the parent rectangles, with nothing cached. In a
// parent 200 wide, anchors 0 to 1 and a size delta of -20 give a width of 180, and pivot 0.5 puts
// x at -90.
Rect RectTransform::rect() const {
    Rect pr = parentRectValue();
    float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    if (Transform* t = transform())
        for (auto& p : c) p = t->TransformPoint(p);
    return c;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = int(axis);
    Rect pr = parentRectValue();
    Vector2 sd = sizeDelta_;
    // The anchors' span already supplies part of the size, so only the rest goes into the delta:
    // for 150 in a parent 200 wide with anchors 0.25 to 0.75, that is 50.
    if (i == 0) sd.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
    else sd.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    Vector2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_;
    if (axis == 0) {
        // Bringing both anchors together leaves no span on this axis, so the size delta is the
        // full size. The other axis keeps its copied values.
        amin.x = amax.x = anchor;
        sd.x = size;
    } else {
        amin.y = amax.y = anchor;
        sd.y = size;
    }
    Change([&] {
        anchorMin_ = amin;
        anchorMax_ = amax;
        sizeDelta_ = sd;
    });
    Vector2 a = anchoredPosition();
    float p = axis == 0 ? pivot_.x : pivot_.y;
    // Places the pivot so that the chosen edge ends up at the inset. For the right edge with inset
    // 10, size 50 and pivot 0.5, v is -35, which leaves the rectangle's right side 10 inside the
    // parent's.
    float v = end ? -inset - size * (1 - p) : inset + size * p;
    if (axis == 0) a.x = v;
    else a.y = v;
    SetAnchoredPosition(a);
}

}  // namespace engine
