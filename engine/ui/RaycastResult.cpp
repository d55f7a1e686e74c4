/*
 * Finds a hit's camera by asking its canvas, or null without one.
 */
#include "engine/ui/RaycastResult.h"

#include "engine/ui/Canvas.h"

namespace engine {

Camera* RaycastResult::eventCamera() const {
    Canvas* c = canvas.get();
    return c ? c->eventCamera() : nullptr;
}

}  // namespace engine
