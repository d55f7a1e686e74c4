#pragma once
// Everything drawn in one frame besides the world's sprites and particles: the world
// layer's extra draws (drawn after sprites and particles) and the overlay layers, drawn
// after the world in ascending sorting order (canvases). Draw sources fill it each time
// a frame is drawn; it is cleared before every frame.
#include <map>

#include "engine/math/Vector2.h"
#include "engine/render/DrawList.h"

namespace engine {

class DrawFrame {
public:
    // Size of the surface being drawn, in pixels.
    Vector2 screenSize() const { return screenSize_; }
    void SetScreenSize(Vector2 size) { screenSize_ = size; }

    // Drawn over the world's sprites and particles, under every overlay layer.
    DrawList& World() { return world_; }
    const DrawList& World() const { return world_; }
    // The overlay layer of a sorting order (created on first use).
    DrawList& Overlay(int sortingOrder) { return overlays_[sortingOrder]; }
    const std::map<int, DrawList>& overlays() const { return overlays_; }

    void Clear() {
        world_.Clear();
        for (auto& [order, list] : overlays_) list.Clear();
    }

private:
    Vector2 screenSize_;
    DrawList world_;
    std::map<int, DrawList> overlays_;
};

}  // namespace engine
