/*
 * Casts a ray from a screen point onto a rectangle's plane and turns the hit into world or local
 * coordinates. The three screen-point methods build on each other: containment uses the local
 * point, which uses the world point, and a failure at the bottom passes up as false.
 * WorldToScreenPoint goes the other way.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector3& worldPoint) {
    worldPoint = Vector3::zero();
    if (!rect || !rect->transform()) return false;
    Vector3 origin, dir;
    if (cam) {
        origin = cam->ScreenToWorldPoint(Vector3(screenPoint.x, screenPoint.y, 0));
        // Each ray takes the camera's own forward direction, so the rays are parallel whatever the
        // screen point.
        dir = cam->transform()->rotation() * Vector3::forward();
    } else {
        origin = Vector3(screenPoint.x, screenPoint.y, -100.0f);
        dir = Vector3::forward();
    }
    Transform* t = rect->transform();
    Vector3 normal = t->rotation() * Vector3(0, 0, -1);
    float denom = Vector3::Dot(dir, normal);
    if (std::fabs(denom) < 1e-6f) return false;
    // For an unrotated rectangle at z 0 and no camera, the dot products -100 and -1 give dist 100,
    // which carries the ray from z -100 to 0.
    float dist = Vector3::Dot(t->position() - origin, normal) / denom;
    worldPoint = origin + dir * dist;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector2& localPoint) {
    localPoint = Vector2::zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
    localPoint = rect->transform()->InverseTransformPoint(world).xy();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
    return rect->rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 worldPoint) {
    if (!cam) return worldPoint.xy();
    return cam->WorldToScreenPoint(worldPoint).xy();
}

}  // namespace engine
