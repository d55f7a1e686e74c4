#include "engine/ui/GraphicDrawContext.h"

#include "engine/render/Camera.h"

namespace engine {

Vector2 GraphicDrawContext::WorldToScreen(Vector3 world) const {
    // A camera's viewport is in screen fractions, so it maps to any frame size directly.
    if (camera) return camera->WorldToScreenPoint(world, frameSize).xy();
    return {world.x * frameScale.x, world.y * frameScale.y};
}

}  // namespace engine
