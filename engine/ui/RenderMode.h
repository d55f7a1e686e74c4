#pragma once

namespace engine {

// How a canvas is placed: over the whole screen in pixels, or in front of a camera at a
// plane distance (filling that camera's view).
enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

}  // namespace engine
