#pragma once
// A layout group that places its child rectangles on a circle around its top-left corner
// (which becomes its pivot): evenly over an arc, or at a child's own angle or radius, or
// at the centre, as each child's CircleLayoutElement asks. Every pass places every child
// from scratch.
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace game {

class CircleLayoutGroup final : public engine::ComponentT<CircleLayoutGroup, engine::LayoutGroup> {
public:
    float radius = 200;      // not below 0
    float startAngle = 90;   // degrees
    float angleRange = 360;  // degrees, 0 to 360
    bool firstElementAttachToStart = true;
    bool lastElementAttachToEnd = false;
    bool clockwise = true;
    bool controlChildRotation = false;
    float rotationOffset = 0;  // degrees
    // The size the group reports: the padding plus the extent of the placed children.
    engine::Vector2 m_ContentSize;
    // Set only while the group computes its size.
    bool m_CalculateContentSize = false;

    // Each write stores the value and requests a layout rebuild.
    float Radius() const { return radius; }
    void SetRadius(float v);
    float StartAngle() const { return startAngle; }
    void SetStartAngle(float v);
    float AngleRange() const { return angleRange; }
    // Kept within 0 to 360.
    void SetAngleRange(float v);
    bool Clockwise() const { return clockwise; }
    void SetClockwise(bool v);
    bool FirstElementAttachToStart() const { return firstElementAttachToStart; }
    void SetFirstElementAttachToStart(bool v);
    bool LastElementAttachToEnd() const { return lastElementAttachToEnd; }
    void SetLastElementAttachToEnd(bool v);
    bool ControlChildRotation() const { return controlChildRotation; }
    void SetControlChildRotation(bool v);
    float RotationOffset() const { return rotationOffset; }
    void SetRotationOffset(float v);

    // Size queries: the vertical one runs the horizontal one again.
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    // Placement, horizontal and vertical: each runs the whole placement.
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    struct Bounds;
    void Place();
    void PlaceChild(engine::RectTransform* child, float angle, float r, Bounds* bounds);
    template <class T>
    void Set(T& field, T v);
};

}  // namespace game
