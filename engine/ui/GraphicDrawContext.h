#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class Canvas;
class DrawList;

// Where a graphic draws: the draw list of its canvas's layer and the mapping from world
// points to screen pixels (through the canvas's camera, or directly for overlays).
struct GraphicDrawContext {
    DrawList* list = nullptr;
    Canvas* canvas = nullptr;
    Camera* camera = nullptr;
    // Screen pixels per canvas unit of the root canvas.
    float scaleFactor = 1.0f;
    // Size of the frame being drawn, and its ratio to the screen the canvases were laid
    // out for (offscreen frames may be drawn at another size).
    Vector2 frameSize;
    Vector2 frameScale{1, 1};

    Vector2 WorldToScreen(Vector3 world) const;
};

}  // namespace engine
