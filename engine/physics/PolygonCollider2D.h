#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/physics/Collider2D.h"

namespace engine {

// A collider made of one or more convex paths in local coordinates (either winding).
// A path with more than eight vertices is split into fans of at most eight. A path that
// is not convex is refused with an error log and the path stays as it was.
class PolygonCollider2D : public ComponentT<PolygonCollider2D, Collider2D> {
public:
    PolygonCollider2D() = default;

    int pathCount() const { return int(paths_.size()); }
    // Adds empty paths or drops the last ones.
    void SetPathCount(int count);
    const std::vector<Vector2>& GetPath(int index) const;
    // Grows the path count when `index` is past the end. Returns whether it was taken.
    bool SetPath(int index, std::vector<Vector2> points);
    int GetTotalPointCount() const;

protected:
    void AddShapes(ColliderShapes& out) const override;

private:
    std::vector<std::vector<Vector2>> paths_;
};

}  // namespace engine
