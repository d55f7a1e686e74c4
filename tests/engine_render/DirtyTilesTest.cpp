/*
 * Checks which parts of a surface are redrawn when one frame's draw items differ from the last. A
 * frame is given as an ordered list of pixel areas with digests of their content, and the answer
 * is a list of rectangles made of whole tiles, cut to the surface. The DirtyTiles object remembers
 * the previous frame, so the tests run a baseline through the Frame helper first and then compare
 * a second frame against it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DirtyTiles.h"

using namespace engine;

namespace {

constexpr int T = DirtyTiles::kTile;

struct Item {
    PixelRect area;
    uint64_t digest;
};

// Runs one whole frame in the required order: Begin with the size, Add from back to front, Finish
// for the dirty rectangles. The default width leaves a last column only 5 pixels wide, so the
// cutting at the edge is exercised too.
std::vector<PixelRect> Frame(DirtyTiles& tiles, const std::vector<Item>& items, int w = 10 * T + 5,
                             int h = 8 * T) {
    tiles.Begin(w, h);
    for (const Item& i : items) tiles.Add(i.area, i.digest);
    return tiles.Finish();
}

// A background over the whole surface, then a small item 3 pixels inside tile (1, 1), so that
// changing the item touches exactly that tile.
const std::vector<Item> kScene = {{{0, 0, 10 * T + 5, 8 * T}, 1}, {{T + 3, T + 3, 2 * T - 3, 2 * T - 3}, 2}};

TEST(render_dirty_tiles, TheFirstFrameIsDrawnWholeAndTheSameFrameAgainNotAtAll) {
    DirtyTiles tiles;
    EXPECT_EQ(Frame(tiles, kScene), (std::vector<PixelRect>{{0, 0, 10 * T + 5, 8 * T}}));
    EXPECT_TRUE(Frame(tiles, kScene).empty());
    EXPECT_EQ(tiles.dirtyPixels(), 0);
}

TEST(render_dirty_tiles, AChangeRedrawsTheTilesItTouchedBeforeAndAfter) {
    struct Case {
        const char* what;
        std::vector<Item> next;
        std::vector<PixelRect> dirty;
    };
    // Rectangles are left, top, right, bottom with the far edges excluded. In the reordered case
    // areas and digests stay the same, yet tile (1, 1) is dirty because its two items swap places;
    // the other tiles hold only the background and stay clean.
    const Case cases[] = {
        {"moved one tile right: the old and new tiles, joined",
         {kScene[0], {{2 * T + 3, T + 3, 3 * T - 3, 2 * T - 3}, 2}},
         {{T, T, 3 * T, 2 * T}}},
        {"changed in place", {kScene[0], {kScene[1].area, 3}}, {{T, T, 2 * T, 2 * T}}},
        {"gone", {kScene[0]}, {{T, T, 2 * T, 2 * T}}},
        {"drawn under the background instead of over it", {kScene[1], kScene[0]}, {{T, T, 2 * T, 2 * T}}},
        {"a change at the ragged right edge is cut to the surface",
         {kScene[0], kScene[1], {{10 * T + 1, 0, 10 * T + 4, 2}, 9}},
         {{10 * T, 0, 10 * T + 5, T}}},
        {"a column of changed tiles becomes one rectangle",
         {kScene[0], kScene[1], {{4 * T, 2 * T, 6 * T, 5 * T}, 7}},
         {{4 * T, 2 * T, 6 * T, 5 * T}}},
        {"outside the surface changes nothing", {kScene[0], kScene[1], {{-50, -50, -1, -1}, 5}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh object per case keeps one case's last frame from becoming the next one's
        // baseline.
        DirtyTiles tiles;
        Frame(tiles, kScene);
        EXPECT_EQ(Frame(tiles, c.next), c.dirty);
    }
}

TEST(render_dirty_tiles, TwoSeparateChangesGiveTwoRectanglesAndTheirPixels) {
    DirtyTiles tiles;
    Frame(tiles, kScene);
    auto dirty =
        Frame(tiles, {kScene[0], kScene[1], {{0, 0, 5, 5}, 4}, {{9 * T, 7 * T, 9 * T + 1, 7 * T + 1}, 4}});
    EXPECT_EQ(dirty, (std::vector<PixelRect>{{0, 0, T, T}, {9 * T, 7 * T, 10 * T, 8 * T}}));
    // Both tiles are full size; the second is in column 9, just before the narrow one.
    EXPECT_EQ(tiles.dirtyPixels(), 2 * T * T);
}

TEST(render_dirty_tiles, ANewSizeOrLostPixelsRedrawEverything) {
    DirtyTiles tiles;
    Frame(tiles, kScene);
    // The scene is unchanged but now reaches past the smaller surface, so the single rectangle
    // must stop at 5 by 4 tiles.
    EXPECT_EQ(Frame(tiles, kScene, 5 * T, 4 * T), (std::vector<PixelRect>{{0, 0, 5 * T, 4 * T}}));
    EXPECT_TRUE(Frame(tiles, kScene, 5 * T, 4 * T).empty());
    tiles.InvalidateAll();
    EXPECT_EQ(Frame(tiles, kScene, 5 * T, 4 * T), (std::vector<PixelRect>{{0, 0, 5 * T, 4 * T}}));
    EXPECT_TRUE(Frame(tiles, {}, 0, 0).empty());  // an empty surface has nothing to draw
}

}  // namespace
