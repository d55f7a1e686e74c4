/*
 * Compares two frames tile by tile through digests and turns the differences into rectangles. Each
 * frame runs Begin, then Add for everything drawn, then Finish. A change is noticed only through
 * the digests, so a digest must differ whenever the drawn pixels would.
 */
#include "engine/render/DirtyTiles.h"

#include <algorithm>

#include "engine/core/Hash.h"

namespace engine {

void DirtyTiles::Begin(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        // Rounds up so a partial tile at the edge counts: width 100 gives 4 columns.
        columns_ = (width + kTile - 1) / kTile;
        rows_ = (height + kTile - 1) / kTile;
        shown_.assign(size_t(columns_) * size_t(rows_), 0);
        valid_ = false;
    }
    // Every tile starts from the same value, so one left untouched in two frames compares equal.
    current_.assign(size_t(columns_) * size_t(rows_), 0x2545F4914F6CDD1Dull);
}

void DirtyTiles::Add(PixelRect a, uint64_t digest) {
    a.x0 = std::max(a.x0, 0);
    a.y0 = std::max(a.y0, 0);
    a.x1 = std::min(a.x1, width_);
    a.y1 = std::min(a.y1, height_);
    // Without this, an area ending at x = -5 would still mark column 0, because -6 / 32 truncates
    // to 0.
    if (a.x1 <= a.x0 || a.y1 <= a.y0) return;
    const int c0 = a.x0 / kTile, c1 = (a.x1 - 1) / kTile;
    const int r0 = a.y0 / kTile, r1 = (a.y1 - 1) / kTile;
    for (int r = r0; r <= r1; ++r) {
        uint64_t* row = current_.data() + size_t(r) * size_t(columns_);
        for (int c = c0; c <= c1; ++c) row[c] = HashMix(row[c], digest);
    }
}

const std::vector<PixelRect>& DirtyTiles::Finish() {
    rects_.clear();
    if (!valid_) {
        if (width_ > 0 && height_ > 0) rects_.push_back({0, 0, width_, height_});
        valid_ = true;
    } else {
        // Runs of changed tiles per row; a run spanning the same columns as one in the row
        // above extends that rectangle downwards.
        std::vector<PixelRect> open, next;
        for (int r = 0; r < rows_; ++r) {
            next.clear();
            const size_t base = size_t(r) * size_t(columns_);
            for (int c = 0; c < columns_;) {
                if (current_[base + size_t(c)] == shown_[base + size_t(c)]) {
                    ++c;
                    continue;
                }
                int end = c;
                while (end < columns_ && current_[base + size_t(end)] != shown_[base + size_t(end)]) ++end;
                PixelRect run{c * kTile, r * kTile, std::min(end * kTile, width_),
                              std::min((r + 1) * kTile, height_)};
                // Only an exact column match is joined, so the rectangles never overlap. Tiles at
                // column 1 in rows 0 and 1 become {32, 0, 64, 64}.
                auto above = std::find_if(open.begin(), open.end(), [&](const PixelRect& o) {
                    return o.x0 == run.x0 && o.x1 == run.x1;
                });
                if (above != open.end()) {
                    run.y0 = above->y0;
                    // Taken out so that the shorter rectangle is not reported as well.
                    open.erase(above);
                }
                next.push_back(run);
                c = end;
            }
            // Rectangles not continued in this row are finished.
            rects_.insert(rects_.end(), open.begin(), open.end());
            open.swap(next);
        }
        rects_.insert(rects_.end(), open.begin(), open.end());
    }
    // Leaves old digests in current_, so Begin must run before the next Add.
    shown_.swap(current_);
    return rects_;
}

int64_t DirtyTiles::dirtyPixels() const {
    int64_t n = 0;
    for (const PixelRect& r : rects_) n += int64_t(r.width()) * r.height();
    return n;
}

}  // namespace engine
