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
    ASSERT_EQ(list.commands().size(), 4u);
    EXPECT_EQ(list.commands()[0].indexCount, 12u);
    EXPECT_TRUE(list.commands()[2].clipped);
    EXPECT_EQ(list.commands()[2].clip, Rect(25, 25, 25, 25));  // nested clips intersect
    EXPECT_FALSE(list.commands()[3].clipped);
    EXPECT_EQ(list.triangleCount(), 10u);
}

TEST(render_draw_list, TrianglesWithIndicesOutsideTheMeshAreDropped) {
    DrawList list;
    std::vector<DrawVertex> v{{{0, 0}, {}, Color::white()}, {{1, 0}, {}, Color::white()}, {{0, 1}, {}, Color::white()}};
    std::vector<uint32_t> idx{0, 1, 2, 0, 7, 2, 2, 1, 0, 1};
    list.AddTriangles(nullptr, v, idx);
    EXPECT_EQ(list.indices(), (std::vector<uint32_t>{0, 1, 2, 2, 1, 0}));
}

TEST(render_draw_list, ClipRectsCutDrawingOnTheSoftwareRenderer) {
    auto target = SdlRenderBackend::Offscreen(40, 40);
    ASSERT_NE(target, nullptr);
    DrawList list;
    list.PushClipRect(Rect(0, 0, 20, 40));
    list.AddRect(Rect(0, 0, 40, 40), Color(0, 1, 0, 1));
    list.PopClipRect();
    target->BeginFrame(Color::black());
    target->Draw(list);
    target->EndFrame();
    EXPECT_EQ(target->ReadPixel(10, 20), Color(0, 1, 0, 1));
    EXPECT_EQ(target->ReadPixel(30, 20), Color(0, 0, 0, 1));
}

}  // namespace
