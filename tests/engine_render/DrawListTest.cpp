/*
 * Checks how draw calls are gathered into commands and how those commands look once rasterized.
 * The first tests inspect the list's own commands and indices, with no target involved. The others
 * draw a list into a small offscreen target, between BeginFrame and EndFrame, and read pixels back
 * to check clipping, the seam between triangles and texture shrinking.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/SdlRenderBackend.h"

using namespace engine;

namespace {

TEST(render_draw_list, ConsecutiveDrawsShareACommandUntilTextureOrClipChanges) {
    DrawList list;
    auto tex = std::make_shared<Texture>(4, 4);
    list.AddImage(tex, Rect(0, 0, 10, 10), Color::white());
    list.AddImage(tex, Rect(10, 0, 10, 10), Color::white());
    list.AddRect(Rect(0, 0, 5, 5), Color::red());
    list.PushClipRect(Rect(0, 0, 50, 50));
    list.PushClipRect(Rect(25, 25, 100, 100));
    list.AddRect(Rect(0, 0, 5, 5), Color::red());
    list.PopClipRect();
    list.PopClipRect();
    list.AddRect(Rect(0, 0, 5, 5), Color::red());
    // The four commands are the two images, the plain rectangle, the clipped one and the last one.
    // The last has the same texture and clip as the second but cannot join it, because the clipped
    // draw lies between them and order decides what is on top.
    ASSERT_EQ(list.commands().size(), 4u);
    // Two quads of two triangles, three indices each.
    EXPECT_EQ(list.commands()[0].indexCount, 12u);
    EXPECT_TRUE(list.commands()[2].clipped);
    EXPECT_EQ(list.commands()[2].clip, Rect(25, 25, 25, 25));  // nested clips intersect
    EXPECT_FALSE(list.commands()[3].clipped);
    EXPECT_EQ(list.triangleCount(), 10u);
}

TEST(render_draw_list, TrianglesWithIndicesOutsideTheMeshAreDropped) {
    DrawList list;
    std::vector<DrawVertex> v{{{0, 0}, {}, Color::white()}, {{1, 0}, {}, Color::white()}, {{0, 1}, {}, Color::white()}};
    // Read in threes: 0 1 2 is kept, 0 7 2 goes because there are only three vertices, 2 1 0 is
    // kept, and the trailing 0 1 is not a whole triangle.
    std::vector<uint32_t> idx{0, 1, 2, 0, 7, 2, 2, 1, 0, 1};
    list.AddTriangles(nullptr, v, idx);
    EXPECT_EQ(list.indices(), (std::vector<uint32_t>{0, 1, 2, 2, 1, 0}));
}

TEST(render_draw_list, ClipRectsCutDrawingOnTheSoftwareRenderer) {
    auto target = SdlRenderBackend::Offscreen(40, 40);
    ASSERT_NE(target, nullptr);
    DrawList list;
    // The rectangle spans all 40 pixels across but the clip ends at x 20, so pixel 10 is painted
    // and pixel 30 keeps the clear colour.
    list.PushClipRect(Rect(0, 0, 20, 40));
    list.AddRect(Rect(0, 0, 40, 40), Color(0, 1, 0, 1));
    list.PopClipRect();
    target->BeginFrame(Color::black());
    target->Draw(list);
    target->EndFrame();
    EXPECT_EQ(target->ReadPixel(10, 20), Color(0, 1, 0, 1));
    EXPECT_EQ(target->ReadPixel(30, 20), Color(0, 0, 0, 1));
}

TEST(render_draw_list, HalvesOfATranslucentQuadMeetWithoutGapsOrOverlap) {
    auto target = SdlRenderBackend::Offscreen(64, 64);
    // The diagonal the two triangles share runs exactly through pixel centres.
    DrawList list;
    // Half-transparent white over black reads 0.5 when blended once. A diagonal pixel drawn by
    // both triangles would read 0.75, and one drawn by neither would read 0.
    list.AddRect(Rect(16, 16, 32, 32), Color(1, 1, 1, 0.5f));
    target->BeginFrame(Color::black());
    target->Draw(list);
    target->EndFrame();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool inside = x >= 16 && x < 48 && y >= 16 && y < 48;
            ASSERT_NEAR(target->ReadPixel(x, y).r, inside ? 0.5f : 0.0f, 0.01f) << x << "," << y;
        }
}

TEST(render_draw_list, ShrunkenTexturesAverageTheirTexels) {
    // A fine black and white checker drawn at a quarter of its size reads as grey, not as
    // whichever texels the pixel centres happen to hit.
    auto tex = std::make_shared<Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) tex->SetPixel(x, y, (x + y) % 2 ? Color::white() : Color::black());
    auto target = SdlRenderBackend::Offscreen(16, 16);
    DrawList list;
    list.AddImage(tex, Rect(0, 0, 16, 16), Color::white());
    target->BeginFrame(Color::black());
    target->Draw(list);
    target->EndFrame();
    // Each target pixel covers 4 x 4 texels, 8 white and 8 black, which average to 0.5. The probes
    // at 2, 7 and 12 keep clear of the image's edges.
    for (int p = 2; p < 14; p += 5) EXPECT_NEAR(target->ReadPixel(p, p).r, 0.5f, 0.05f) << p;
}

}  // namespace
