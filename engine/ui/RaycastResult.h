#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;

// One raycast target under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    // The canvas the graphic sorts with.
    Ref<Canvas> canvas;
    int sortingOrder = 0;
    // Position in its canvas's drawing order; higher is drawn later (on top).
    int depth = 0;
    Vector2 screenPosition;

    bool isValid() const { return gameObject.get() != nullptr; }
    // The camera screen points went through (none for overlay canvases).
    Camera* eventCamera() const;
    void Clear() { *this = RaycastResult{}; }
};

}  // namespace engine
