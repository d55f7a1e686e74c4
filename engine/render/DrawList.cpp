/*
 * Collects geometry into shared vertex and index arrays, plus commands that each cover one
 * contiguous run of indices. The Add calls ask CommandFor for the command matching the texture and
 * the top of the clip stack, append their geometry and grow its index count. Changing the clip
 * affects later draws only, as commands hold a copy of it.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    clipStack_.clear();
}

DrawCommand& DrawList::CommandFor(const std::shared_ptr<const Texture>& texture) {
    bool clipped = !clipStack_.empty();
    Rect clip = clipped ? clipStack_.back() : Rect();
    // Consecutive draws with the same texture and clip share one command (fewer back end calls).
    if (!commands_.empty()) {
        DrawCommand& last = commands_.back();
        // Only the last command may be extended; indices appended for an earlier one would not
        // adjoin its run.
        if (last.texture == texture && last.clipped == clipped && (!clipped || last.clip == clip)) return last;
    }
    DrawCommand cmd;
    cmd.texture = texture;
    cmd.firstIndex = uint32_t(indices_.size());
    cmd.clipped = clipped;
    cmd.clip = clip;
    commands_.push_back(std::move(cmd));
    return commands_.back();
}

void DrawList::AddQuad(std::shared_ptr<const Texture> texture, const Quad& corners, const Quad& uvs, Color color) {
    DrawCommand& cmd = CommandFor(texture);
    auto base = uint32_t(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[size_t(i)], uvs[size_t(i)], color});
    // Two triangles share the diagonal from corner 0 to corner 2. With 8 vertices already stored,
    // the indices are 8, 9, 10 and 8, 10, 11.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    cmd.indexCount += 6;
}

void DrawList::AddImage(std::shared_ptr<const Texture> texture, Rect r, Color color, Rect uv) {
    // uv y grows downwards in the texture while screen y grows upwards.
    Quad corners{Vector2(r.xMin(), r.yMin()), Vector2(r.xMax(), r.yMin()), Vector2(r.xMax(), r.yMax()),
                 Vector2(r.xMin(), r.yMax())};
    Quad uvs{Vector2(uv.xMin(), uv.yMax()), Vector2(uv.xMax(), uv.yMax()), Vector2(uv.xMax(), uv.yMin()),
             Vector2(uv.xMin(), uv.yMin())};
    AddQuad(std::move(texture), corners, uvs, color);
}

void DrawList::AddTriangles(std::shared_ptr<const Texture> texture, std::span<const DrawVertex> vertices,
                            std::span<const uint32_t> indices) {
    if (vertices.empty() || indices.size() < 3) return;
    DrawCommand& cmd = CommandFor(texture);
    auto base = uint32_t(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    // Leftover indices that make no whole triangle are ignored: of 7, the first 6 are used.
    size_t usable = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < usable; ++i) {
        // An index past the mesh would read foreign vertices; such a triangle is dropped.
        if (indices[i] >= vertices.size()) {
            // If index 4 is bad, start is 3: the one index already added for this triangle is
            // removed, and i becomes 5 so the loop goes on at 6.
            size_t start = i - i % 3;
            indices_.resize(indices_.size() - (i - start));
            i = start + 2;
            continue;
        }
        indices_.push_back(base + indices[i]);
    }
    // Counted from the array, not the input, because dropped triangles add nothing.
    cmd.indexCount = uint32_t(indices_.size()) - cmd.firstIndex;
}

void DrawList::PushClipRect(Rect r, bool intersect) {
    if (intersect && !clipStack_.empty()) {
        const Rect& c = clipStack_.back();
        float x0 = std::max(c.xMin(), r.xMin()), y0 = std::max(c.yMin(), r.yMin());
        float x1 = std::min(c.xMax(), r.xMax()), y1 = std::min(c.yMax(), r.yMax());
        // Rectangles that do not overlap give an empty clip instead of a negative size: x 10 to 20
        // with 30 to 40 yields 30 to 30.
        r = Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
    }
    clipStack_.push_back(r);
}

void DrawList::PopClipRect() {
    if (!clipStack_.empty()) clipStack_.pop_back();
}

}  // namespace engine
