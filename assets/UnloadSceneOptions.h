#pragma once
#include <cstdint>

namespace assets {

// Options of a scene unload, passed through to the engine.
enum class UnloadSceneOptions : int32_t {
    None = 0,
    UnloadAllEmbeddedSceneObjects = 1,
};

}  // namespace assets
