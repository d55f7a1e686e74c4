#pragma once

namespace engine {

// Which clock an animator runs on: game time (stops at time scale 0) or unscaled time
// (menus and pause screens keep animating).
enum class AnimatorUpdateMode { Normal, UnscaledTime };

}  // namespace engine
