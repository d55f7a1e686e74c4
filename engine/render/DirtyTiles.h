#pragma once
// Finds the parts of a frame that differ from the frame shown before: the surface is cut
// into square tiles, each tile takes a digest of everything drawn over it (in order), and
// the tiles whose digest changed are joined into rectangles to draw and show again.
#include <cstdint>
#include <vector>

namespace engine {

// Pixels x0 <= x < x1, y0 <= y < y1 (y down).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool operator==(const PixelRect&) const = default;
};

class DirtyTiles {
public:
    static constexpr int kTile = 32;

    // Starts a frame of the given size; a size other than the last one's redraws all.
    void Begin(int width, int height);
    // Something with digest `digest` drawn somewhere inside `area` (clamped to the surface).
    void Add(PixelRect area, uint64_t digest);
    // Ends the frame: the rectangles whose pixels may differ from the last frame's (none
    // when nothing changed), covering the surface when everything must be drawn.
    const std::vector<PixelRect>& Finish();
    // The shown pixels are lost: the next frame is drawn in full.
    void InvalidateAll() { valid_ = false; }

    // Pixels in the rectangles of the last Finish.
    int64_t dirtyPixels() const;

private:
    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    bool valid_ = false;
    std::vector<uint64_t> current_, shown_;
    std::vector<PixelRect> rects_;
};

}  // namespace engine
