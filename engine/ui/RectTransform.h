#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

// The rectangle of a user-interface object inside its parent's rectangle: anchors (fractions
// of the parent), pivot (fraction of itself), anchored position (pivot from the anchor
// reference point) and size delta (size beyond the anchors' span).
//
// The object's Transform holds the resolved local position; the anchored position is read
// back from it, so code that moves the Transform (tweens) moves the rectangle too. When a
// rectangle's size or anchors change, the anchored positions of the rectangles below it are
// kept and their Transforms are rewritten.
class RectTransform final : public ComponentT<RectTransform> {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    // The rectangle of `go`, added when it has none. Null for a null object and for one
    // being destroyed.
    static RectTransform* Of(GameObject* go);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    Vector3 anchoredPosition3D() const;
    // The lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredPosition3D(Vector3 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in its own local space (the pivot is the origin).
    Rect rect() const;
    // Corners in local and world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Sets the size along one axis keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rectangle to one edge of its parent at `inset` from it, with `size`.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The rectangle of the parent object, or an empty one at its origin.
    RectTransform* parentRect() const;
    Rect parentRectValue() const;

    // Places the local position from the anchored one; used after a parent change.
    void ForceUpdateRectTransforms() { SetAnchoredPosition3D(anchoredPosition3D()); }

private:
    struct Snapshot;
    Vector2 AnchorReference() const;
    void WriteAnchored(Vector2 v);
    template <class Fn>
    void Change(Fn&& fn);
    void NotifyDimensionsChanged();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
