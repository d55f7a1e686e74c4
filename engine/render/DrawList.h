#pragma once
// Triangles to draw in one layer of a frame, in submission order. Positions are screen
// pixels with the origin at the bottom-left and y up (the same frame as pointer events).
// Commands hold their textures for the frame, so a texture made on the fly lives long
// enough to be drawn.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/DrawVertex.h"
#include "engine/render/Texture.h"

namespace engine {

class DrawList {
public:
    using Quad = std::array<Vector2, 4>;

    void Clear();
    bool empty() const { return commands_.empty(); }

    // A quad with corners in order bottom-left, bottom-right, top-right, top-left (any
    // winding works: rotated and mirrored quads are fine) and the texture coordinates of
    // each corner. A null texture fills with `color`.
    void AddQuad(std::shared_ptr<const Texture> texture, const Quad& corners, const Quad& uvs, Color color);
    // An axis-aligned rectangle showing the `uv` part of the texture (uv in texture
    // fractions, (0,0) top-left); the whole texture by default.
    void AddImage(std::shared_ptr<const Texture> texture, Rect screenRect, Color color,
                  Rect uv = Rect(0, 0, 1, 1));
    // A solid rectangle.
    void AddRect(Rect screenRect, Color color) { AddImage(nullptr, screenRect, color); }
    // Any triangle mesh (sliced or filled images). Indices refer to `vertices`.
    void AddTriangles(std::shared_ptr<const Texture> texture, std::span<const DrawVertex> vertices,
                      std::span<const uint32_t> indices);

    // Clipping: later commands are cut to the rectangle (intersected with the current
    // one when `intersect`) until the matching pop.
    void PushClipRect(Rect screenRect, bool intersect = true);
    void PopClipRect();

    const std::vector<DrawVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    // Triangles submitted since the last Clear (for statistics).
    size_t triangleCount() const { return indices_.size() / 3; }

private:
    DrawCommand& CommandFor(const std::shared_ptr<const Texture>& texture);

    std::vector<DrawVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawCommand> commands_;
    std::vector<Rect> clipStack_;
};

}  // namespace engine
