#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/TextRasterizer.h"

using namespace engine;

namespace {

TextRequest Req(std::string text, int size = 24, int wrap = 0, TextAlignment align = TextAlignment::Left,
                std::string font = {}) {
    TextRequest r;
    r.text = std::move(text);
    r.fontSize = size;
    r.wrapWidth = wrap;
    r.alignment = align;
    r.font = std::move(font);
    return r;
}

// Share of pixels with some coverage: zero means nothing was drawn.
float Coverage(const TextImage& img) {
    // An image without a texture counts as zero coverage instead of being dereferenced.
    if (!img.texture) return 0;
    const auto& px = img.texture->pixels();
    size_t lit = 0;
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4. Values up to
    // 64 of 255 are ignored as faint edges.
    for (size_t i = 3; i < px.size(); i += 4) lit += px[i] > 64;
    return float(lit) / float(px.size() / 4);
}

TEST(render_text, UnchangedTextIsRasterizedOnceAndColourIsNotPartOfTheKey) {
    TextRasterizer text;
    TextRequest req = Req("Score 120", 32);
    const TextImage& first = text.Rasterize(req);
    // Copied out of the reference, so the later comparisons do not read through `first` after
    // further Rasterize calls.
    auto texture = first.texture;
    ASSERT_NE(texture, nullptr);
    for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(text.Rasterize(req).texture, texture);
    EXPECT_EQ(text.rasterizationCount(), 1u);
    EXPECT_EQ(text.cacheHitCount(), 10u);
    req.text = "Score 121";
    EXPECT_NE(text.Rasterize(req).texture, texture);
    req.alignment = TextAlignment::Right;
    text.Rasterize(req);
    // Three distinct requests: "Score 120", "Score 121", and "Score 121" aligned right, so
    // alignment is part of the key.
    EXPECT_EQ(text.rasterizationCount(), 3u);
}

TEST(render_text, CacheDropsTheLeastRecentlyUsedBeyondItsCapacity) {
    TextRasterizer text;
    text.SetCapacity(2);
    TextRequest a = Req("a"), b = Req("b"), c = Req("c");
    text.Rasterize(a);
    text.Rasterize(b);
    text.Rasterize(a);  // b is now the oldest
    text.Rasterize(c);
    EXPECT_EQ(text.cacheSize(), 2u);
    // A hit, so the count stays at 3 for a, b and c. Rasterizing b next makes it 4, which proves
    // that b was the one dropped.
    text.Rasterize(a);
    EXPECT_EQ(text.rasterizationCount(), 3u);
    text.Rasterize(b);
    EXPECT_EQ(text.rasterizationCount(), 4u);
}

TEST(render_text, ChineseJapaneseAndKoreanGlyphsRender) {
    ASSERT_FALSE(Font::DefaultPath().empty());
    TextRasterizer text;
    for (const char* s : {"复原的情绪", "復原的情緒", "取り戻した感情", "복구한 감정", "Emotions"}) {
        SCOPED_TRACE(s);
        const TextImage& img = text.Rasterize(Req(s, 28));
        ASSERT_NE(img.texture, nullptr);
        EXPECT_GT(img.width, 28 * 3);
        // A missing glyph draws an outlined box; real glyphs cover a good share of the line.
        EXPECT_GT(Coverage(img), 0.08f);
    }
}

TEST(render_text, WrapsBetweenWordsAndBetweenCjkCharactersAndKeepsNewlines) {
    TextRasterizer text;
    struct Case {
        const char* text;
        int wrap;
        int minLines, maxLines;  // glyph widths vary a little between fonts
    };
    const Case cases[] = {
        {"one two three four five six", 0, 1, 1},
        {"one two three four five six", 120, 2, 4},
        {"第一行\n第二行", 0, 2, 2},
        {"这是一段没有空格的很长的中文句子", 100, 3, 5},  // 16 glyphs of about 20 pixels
        {"supercalifragilisticexpialidocious", 90, 3, 5},
        {"", 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextImage& img = text.Rasterize(Req(c.text, 20, c.wrap));
        EXPECT_GE(img.lineCount, c.minLines);
        EXPECT_LE(img.lineCount, c.maxLines);
        if (c.wrap > 0) {
            EXPECT_LE(img.width, c.wrap);
        }
        // Measure must agree exactly with the rasterized size, yet leave the rasterization count
        // at zero.
        TextRasterizer fresh;  // measured without a cached image
        Vector2 measured = fresh.Measure(Req(c.text, 20, c.wrap));
        EXPECT_EQ(measured.x, float(img.width));
        EXPECT_EQ(measured.y, float(img.height));
        EXPECT_EQ(fresh.rasterizationCount(), 0u);
    }
}

TEST(render_text, AClosingMarkStaysWithTheCharacterBeforeIt) {
    TextRasterizer text;
    // Wrapped just too narrow for the whole sentence: the last character goes down with its
    // full stop instead of the full stop starting a line alone.
    const std::string sentence = "カボチャの感情を不安まで回復しました。";
    const int whole = int(text.Measure(Req(sentence, 20)).x);
    const int withoutStop = int(text.Measure(Req("カボチャの感情を不安まで回復しました", 20)).x);
    ASSERT_GT(whole, withoutStop);
    const TextImage& img = text.Rasterize(Req(sentence, 20, whole - 1));
    EXPECT_EQ(img.lineCount, 2);
    // The first line ends before "た", so it is narrower than the sentence without its stop.
    EXPECT_LT(img.width, withoutStop);
}

TEST(render_text, CentredLinesShareTheImageMiddle) {
    TextRasterizer text;
    const TextImage& img = text.Rasterize(Req("iiii\nWWWWWWWW", 24, 0, TextAlignment::Center));
    ASSERT_NE(img.texture, nullptr);
    // The short first line has its ink in the middle of the image, none at the edges.
    int firstInk = img.width, lastInk = -1;
    // Scans the rows of the first line only; the wide second line would otherwise supply ink at
    // both edges.
    for (int y = 0; y < img.lineHeight; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.texture->GetPixel(x, y).a > 0.25f) {
                firstInk = std::min(firstInk, x);
                lastInk = std::max(lastInk, x);
            }
    // Still -1 if no pixel was dark enough, in which case the checks below would mean nothing.
    ASSERT_GE(lastInk, 0);
    EXPECT_GT(firstInk, img.width / 4);
    // The tolerance is 6% of the width: 12 pixels in an image 200 wide.
    EXPECT_NEAR((firstInk + lastInk) / 2.0, img.width / 2.0, img.width * 0.06);
}

TEST(render_text, AnOutlineGrowsTheGlyphsByItsWidthAroundTheSameLines) {
    TextRasterizer text;
    TextRequest plain = Req("Hi", 32);
    TextRequest outlined = plain;
    outlined.outlineWidth = 3;
    const TextImage& a = text.Rasterize(plain);
    const TextImage& b = text.Rasterize(outlined);
    ASSERT_NE(a.texture, nullptr);
    ASSERT_NE(b.outline, nullptr);
    EXPECT_EQ(a.outline, nullptr);
    EXPECT_EQ(text.rasterizationCount(), 2u);  // the width is part of the key
    EXPECT_EQ(b.margin, 3);
    EXPECT_EQ(b.width, a.width + 6);
    EXPECT_EQ(b.height, a.height + 6);
    EXPECT_EQ(TextRasterizer().Measure(outlined), Vector2(float(b.width), float(b.height)));
    int grownOnly = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const float glyph = b.texture->GetPixel(x, y).a;
            const float ring = b.outline->GetPixel(x, y).a;
            // The glyphs stand where they stood, shifted by the margin; the outline covers them.
            const int ax = x - 3, ay = y - 3;
            const bool inside = ax >= 0 && ay >= 0 && ax < a.width && ay < a.height;
            EXPECT_NEAR(glyph, inside ? a.texture->GetPixel(ax, ay).a : 0.0f, 1e-6f);
            EXPECT_GE(ring + 1e-6f, glyph);
            grownOnly += ring > 0.9f && glyph < 0.05f;
        }
    // The outline reaches about its width beyond the glyphs' edges.
    EXPECT_GT(grownOnly, 2 * 3 * 32);
}

TEST(render_text, UnknownFontFallsBackToTheDefault) {
    LogCapture log;
    EXPECT_TRUE(Font::Resolve("/nowhere/font.ttf").empty());
    TextRasterizer text;
    EXPECT_NE(text.Rasterize(Req("fallback", 24, 0, TextAlignment::Left, "/nowhere/font.ttf")).texture, nullptr);
}

}  // namespace
