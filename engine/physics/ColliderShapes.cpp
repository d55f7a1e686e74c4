#include "engine/physics/ColliderShapes.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ColliderShapes::AddPolygon(const Vector2* points, int count, Vector2 offset) {
    if (count < 3) return;
    auto push = [&](int index) { points_.push_back(points[index] + offset); };
    if (count <= kMaxPolygonVertices) {
        polygons_.push_back({int(points_.size()), count});
        for (int i = 0; i < count; ++i) push(i);
        return;
    }
    // A fan around vertex 0: every run of consecutive vertices of a convex polygon,
    // closed through vertex 0, is convex; neighbouring pieces share an edge.
    for (int start = 1; start < count - 1;) {
        int end = std::min(start + kMaxPolygonVertices - 2, count - 1);
        polygons_.push_back({int(points_.size()), end - start + 2});
        push(0);
        for (int i = start; i <= end; ++i) push(i);
        start = end;
    }
}

void ColliderShapes::AddCircle(Vector2 center, float radius) { circles_.push_back({center, radius}); }

void ColliderShapes::Clear() {
    points_.clear();
    polygons_.clear();
    circles_.clear();
}

bool ColliderShapes::IsConvex(const Vector2* p, int n) {
    if (n < 3) return false;
    double area = 0, turning = 0;
    int sign = 0;
    for (int i = 0; i < n; ++i) {
        Vector2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        area += double(a.x) * b.y - double(b.x) * a.y;
        double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
        double cross = ux * vy - uy * vx;
        double dot = ux * vx + uy * vy;
        double scale = std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy));
        if (scale == 0) continue;  // repeated point
        if (std::fabs(cross) > 1e-9 * scale) {
            int s = cross > 0 ? 1 : -1;
            if (sign != 0 && s != sign) return false;
            sign = s;
        }
        turning += std::atan2(cross, dot);
    }
    if (std::fabs(area) * 0.5 < 1e-9) return false;
    // Once around: a star turns the same way at every corner but twice around.
    return std::fabs(std::fabs(turning) - 2 * M_PI) < 0.01;
}

}  // namespace engine
