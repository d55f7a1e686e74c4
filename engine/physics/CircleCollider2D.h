#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A circle in local coordinates, centred on the offset. Under a non-uniform scale the
// larger axis gives the radius.
class CircleCollider2D : public ComponentT<CircleCollider2D, Collider2D> {
public:
    CircleCollider2D() = default;

    float radius() const { return radius_; }
    void SetRadius(float value);

protected:
    void AddShapes(ColliderShapes& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
