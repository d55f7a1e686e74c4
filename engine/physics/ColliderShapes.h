#pragma once
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

// The shapes a collider describes in its own local space (before its transform's scale).
// Convex polygons of any size are split here into fans of at most kMaxPolygonVertices.
class ColliderShapes {
public:
    static constexpr int kMaxPolygonVertices = 8;

    struct Polygon {
        int first;
        int count;
    };
    struct Circle {
        Vector2 center;
        float radius;
    };

    // `points` must describe a convex polygon (either winding).
    void AddPolygon(const Vector2* points, int count, Vector2 offset = {});
    void AddCircle(Vector2 center, float radius);
    void Clear();

    const std::vector<Vector2>& points() const { return points_; }
    const std::vector<Polygon>& polygons() const { return polygons_; }
    const std::vector<Circle>& circles() const { return circles_; }

    // Convex and simple (turns one way, once around), with a non-zero area. Collinear
    // points are allowed.
    static bool IsConvex(const Vector2* points, int count);

private:
    std::vector<Vector2> points_;
    std::vector<Polygon> polygons_;
    std::vector<Circle> circles_;
};

}  // namespace engine
