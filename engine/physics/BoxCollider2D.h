#pragma once
#include "engine/math/Vector2.h"
#include "engine/physics/Collider2D.h"

namespace engine {

// An axis-aligned box in local coordinates, centred on the offset.
class BoxCollider2D : public ComponentT<BoxCollider2D, Collider2D> {
public:
    BoxCollider2D() = default;

    Vector2 size() const { return size_; }
    void SetSize(Vector2 value);

protected:
    void AddShapes(ColliderShapes& out) const override;

private:
    Vector2 size_{1, 1};
};

}  // namespace engine
