/*
 * Keeps the paths and hands them to a ColliderShapes as polygons. Each accepted edit ends in
 * ShapeChanged, and AddShapes reads whatever is stored when it is called.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ColliderShapes.h"

namespace engine {

void PolygonCollider2D::SetPathCount(int count) {
    if (count < 0) throw ArgumentOutOfRangeException("The path count must not be negative", "count");
    paths_.resize(size_t(count));
    ShapeChanged();
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    if (index < 0 || index >= pathCount()) throw ArgumentOutOfRangeException("Path index is out of range", "index");
    return paths_[size_t(index)];
}

bool PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    if (index < 0) throw ArgumentOutOfRangeException("Path index is out of range", "index");
    // Tested before the list grows, so a refused path leaves the count alone as well. An empty
    // path skips the test and clears its slot.
    if (!points.empty() && !ColliderShapes::IsConvex(points.data(), int(points.size()))) {
        Log::Error("PolygonCollider2D.SetPath: path " + std::to_string(index) + " of \"" +
                   (gameObject() ? gameObject()->name() : std::string()) +
                   "\" is not a convex polygon; split it into convex paths");
        return false;
    }
    // With 2 paths, setting index 4 gives 5 paths, and 2 and 3 are left empty.
    if (index >= pathCount()) paths_.resize(size_t(index) + 1);
    paths_[size_t(index)] = std::move(points);
    ShapeChanged();
    return true;
}

int PolygonCollider2D::GetTotalPointCount() const {
    int n = 0;
    for (auto& p : paths_) n += int(p.size());
    return n;
}

void PolygonCollider2D::AddShapes(ColliderShapes& out) const {
    // The collider's offset goes along separately, so the stored points stay without it.
    for (auto& p : paths_) out.AddPolygon(p.data(), int(p.size()), offset());
}

}  // namespace engine
