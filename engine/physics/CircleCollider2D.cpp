/*
 * Describes a circle by its offset and radius, and calls ShapeChanged after the radius is set.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/physics/ColliderShapes.h"

namespace engine {

void CircleCollider2D::SetRadius(float value) {
    radius_ = value;
    ShapeChanged();
}

void CircleCollider2D::AddShapes(ColliderShapes& out) const { out.AddCircle(offset(), radius_); }

}  // namespace engine
