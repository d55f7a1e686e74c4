/*
 * Checks how SVG files become sprites: their size, units, pivot and colours, the placeholder for
 * broken input, and that the shipped art loads. Most tests write a file under a temporary resource
 * root and load it by path without the extension, while the attribute test calls the rasterizer
 * directly on text. The loader must be installed and the root set before the first load. Root and
 * raster scale are shared state, so they are put back afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RenderTestSupport.h"
#include "engine/render/RenderResources.h"
#include "engine/render/SvgRasterizer.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Uses no engine runtime, since loading needs only the installed loader and a resource root.
struct render_svg : ::testing::Test {
    LogCapture log;
    fs::path root = fs::temp_directory_path() / ("mb_render_svg_" + std::to_string(::getpid()));

    render_svg() {
        RenderResources::Install();
        fs::create_directories(root / "art");
        Resources::SetRoot(root);
    }
    // The root is cleared before its folder is deleted, so it does not keep pointing at a missing
    // folder.
    ~render_svg() override {
        Resources::SetRoot({});
        fs::remove_all(root);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a load follows. The folder must already exist; the constructor makes only art.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
};

TEST_F(render_svg, LoadRasterizesAtOneHundredPixelsPerUnitAndCaches) {
    Write("art/box.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
        <rect x="0" y="0" width="100" height="100" fill="#ff0000"/>
        <rect x="100" y="0" width="100" height="50" fill="#0000ff" fill-opacity="0.5"/></svg>)");
    auto sprite = Resources::Load<Sprite>("art/box");
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->isPlaceholder());
    EXPECT_EQ(sprite->rect(), Rect(0, 0, 200, 100));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 100);
    // 200 x 100 pixels at 100 per unit are 2 x 1 units, placed around the default centre pivot.
    EXPECT_EQ(sprite->bounds(), Rect(-1, -0.5f, 2, 1));
    const Texture& t = *sprite->texture();
    EXPECT_COLOR_NEAR(t.GetPixel(50, 50), Color(1, 0, 0, 1));
    // Texture rows run from the top as in the SVG, so y 25 is in the blue rectangle and y 75 below
    // it is empty. Premultiplied blue would read 0.5 instead of 1.
    EXPECT_COLOR_NEAR(t.GetPixel(150, 25), Color(0, 0, 1, 0.5f));  // straight, not premultiplied
    EXPECT_COLOR_NEAR(t.GetPixel(150, 75), Color::clear());
    // The second load must return the same sprite object, not an equal one.
    EXPECT_EQ(Resources::Load<Sprite>("art/box"), sprite);
}

TEST_F(render_svg, RootAttributesChooseUnitsAndPivotAndTheRasterScaleKeepsTheWorldSize) {
    Write("art/bowl.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 128"
        data-pixels-per-unit="128" data-pivot="0.5 0.25"><circle cx="128" cy="64" r="60" fill="#3a2418"/></svg>)");
    SvgRasterizer::SetRasterScale(2);
    auto sprite = Resources::Load<Sprite>("art/bowl");
    // Put back before the checks, because a failing ASSERT leaves the test at once and would let
    // the scale leak into others.
    SvgRasterizer::SetRasterScale(1);
    ASSERT_NE(sprite, nullptr);
    // Twice the 256 units of the viewBox. The world size stays 256 / 128 = 2 by 1 units, and the
    // pivot a quarter of the way up puts the bottom at -0.25.
    EXPECT_EQ(sprite->texture()->width(), 512);
    EXPECT_EQ(sprite->bounds(), Rect(-1, -0.25f, 2, 1));
    EXPECT_EQ(sprite->pivot(), Vector2(0.5f, 0.25f));
}

TEST_F(render_svg, BrokenSvgLogsAnErrorAndGivesTheVisiblePlaceholder) {
    struct Case {
        const char* file;
        const char* text;
    };
    // Markup cut off in the middle, text that is no SVG, a root without size or viewBox, and a
    // file with no content.
    const Case cases[] = {
        {"art/cut", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect"},
        {"art/notsvg", "hello"},
        {"art/sizeless", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>"},
        {"art/empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Entries from the case before are dropped, so the message must come from this load.
        log.Clear();
        Write(std::string(c.file) + ".svg", c.text);
        auto sprite = Resources::Load<Sprite>(c.file);
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(sprite->isPlaceholder());
        EXPECT_TRUE(rendertest::LogHas(log, LogLevel::Error, std::string("cannot load the SVG \"") + c.file + "\""));
        const Texture& t = *sprite->texture();
        // The placeholder is a checker in magenta and black whose colour has changed by 8 pixels
        // across.
        EXPECT_COLOR_NEAR(t.GetPixel(0, 0), Color(1, 0, 1, 1));
        EXPECT_COLOR_NEAR(t.GetPixel(8, 0), Color(0, 0, 0, 1));
    }
}

TEST(render_shipped_art, EveryShippedSvgParses) {
    LogCapture log;
    RenderResources::Install();
    Resources::SetRoot(MB_RESOURCE_DIR);
    auto sprites = Resources::LoadAll<Sprite>("art");
    // Without this an empty folder would pass, as the loop below would check nothing.
    EXPECT_FALSE(sprites.empty());
    for (auto& s : sprites) EXPECT_FALSE(s->isPlaceholder()) << s->name;
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    auto piece = Resources::Load<Sprite>("art/pieces/normal_3");
    ASSERT_NE(piece, nullptr);
    EXPECT_GT(piece->rect().width, 0);
    Resources::SetRoot({});
}

}  // namespace

TEST(render_svg_attributes, OnlyTheRootsOwnWholeAttributesCount) {
    struct Case {
        const char* svg;
        float ppu;
        Vector2 pivot;
    };
    // The first case has single quotes and spaces around the equals sign, which must be accepted.
    // The second and third fall back to 100 pixels per unit and a centred pivot, the third because
    // a negative value is refused.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" data-pivot='0 1' data-pixels-per-unit = "50">)"
         "</svg>",
         50, {0, 1}},
        // Longer names that end in ours, and a child's attributes, are not the root's.
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" xdata-pivot="1 1" my-data-pixels-per-unit="7">)"
         R"(<g data-pivot="0 0"/></svg>)",
         100, {0.5f, 0.5f}},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" data-pixels-per-unit="-3">)"
         "</svg>",
         100, {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        auto sprite = SvgRasterizer::Rasterize(c.svg, "s");
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), c.ppu);
        EXPECT_EQ(sprite->pivot(), c.pivot);
    }
}
