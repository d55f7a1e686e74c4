#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

// A run of indexed triangles of one draw list sharing a texture and a clip rectangle.
struct DrawCommand {
    // Null draws the vertex colours alone.
    std::shared_ptr<const Texture> texture;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // Screen pixels (origin bottom-left); drawing outside it is cut off.
    bool clipped = false;
    Rect clip;
};

}  // namespace engine
