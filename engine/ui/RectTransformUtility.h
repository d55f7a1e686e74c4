#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

// Screen points and rectangles. Screen points are pixels, origin bottom-left. The camera
// is the one the rectangle's canvas is seen through; none for overlay canvases, whose
// world units are screen pixels.
class RectTransformUtility {
public:
    // The point on the rectangle's plane under a screen point; false when the view ray
    // runs along the plane.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                   Vector3& worldPoint);
    // The same point in the rectangle's local space (the pivot is the origin).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                   Vector2& localPoint);
    // Whether the screen point falls on the rectangle (minimum edges inclusive).
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* cam);
    static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 worldPoint);
};

}  // namespace engine
