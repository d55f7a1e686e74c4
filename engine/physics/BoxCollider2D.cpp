/*
 * Describes a box to the physics code as four corners around the offset.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/physics/ColliderShapes.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 value) {
    size_ = value;
    ShapeChanged();
}

void BoxCollider2D::AddShapes(ColliderShapes& out) const {
    float hx = size_.x * 0.5f, hy = size_.y * 0.5f;
    // Size (2, 1) gives corners at x ±1 and y ±0.5, counter-clockwise from the lower left.
    const Vector2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    out.AddPolygon(corners, 4, offset());
}

}  // namespace engine
