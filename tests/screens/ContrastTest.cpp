// Every text a screen shows must stand out from what lies around its glyphs by a contrast
// ratio of 4.5:1 or more (relative luminance as WCAG defines it), measured on the frame the
// window draws (the screenshot renderer is the window's renderer).
//
// The measure, per text: two more frames are drawn with every text in plain white and in
// plain black and no outlines; their difference is each pixel's glyph coverage, whatever lies
// behind. In the real frame, the text's colour is the median luminance of its glyphs' cores
// (coverage 0.8 or more) and its surround the median luminance of the ring of pixels within
// two pixels of the glyphs that no glyph covers: an outline, a plate or the bare scenery,
// whichever the text sits on. A text seen only through a dimming veil (its cores never reach
// full coverage) is behind a modal screen and is not counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "ScreensWorld.h"
#include "engine/math/Median.h"
#include "engine/math/Rect.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "gameplay/PlayRecords.h"

namespace {

enum class View { Title, Play, GameOver };
struct Size {
    int width, height;
};
using Case = std::tuple<View, bool /*hard*/, Size, const char* /*locale*/>;
void PrintTo(View v, std::ostream* os) {
    *os << (v == View::Title ? "title" : v == View::Play ? "play" : "game over");
}
void PrintTo(const Size& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(engine::Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}
float Ratio(float a, float b) {
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

// One drawn frame, read back whole (row 0 at the bottom, as screen points count).
struct Frame {
    int width = 0, height = 0;
    std::vector<engine::Color> pixels;
    engine::Color At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
Frame Draw(int width, int height) {
    auto target = engine::SdlRenderBackend::Offscreen(width, height);
    Frame f{width, height, {}};
    if (!target) return f;
    engine::Renderer::Current()->DrawInto(*target);
    f.pixels.reserve(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) f.pixels.push_back(target->ReadPixel(x, y));
    return f;
}

struct Measured {
    std::string name, text;
    float ratio = 0;
};

class ContrastTest : public screenstest::ScreensWorld, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        const Size size = std::get<2>(GetParam());
        engine::Screen::ReportSize(size.width, size.height, false);
        ScreensWorld::SetUp();
        SelectLocale(std::get<3>(GetParam()));
    }

    void Open(View shown, bool hard) {
        // A record, so the title's line of records is shown too (a game over then beats none).
        if (shown == View::Title) engine::Preferences::SetInt(game::PlayRecords::Key(hard, "BestLevel"), 5);
        if (hard) gm->ToggleHardMode(true);
        Frames(2);
        if (shown == View::Title) return Frames(30);
        StartGame();
        // The emotion wheel, shown from the first merge on, names the highest level under it.
        gm->CycleBlockNamePanel->SetActive(true);
        gm->SetCycleBlockInfo(3);
        Frames(5);
        if (shown == View::GameOver) {
            gm->GameOver();
            Frames(60);
        }
    }

    // The drawn texts of the frame, each with the contrast of its glyphs against their ring.
    std::vector<Measured> MeasureTexts() {
        const int w = engine::Screen::width(), h = engine::Screen::height();
        engine::UISystem* ui = engine::UISystem::Current();
        ui->RefreshCanvases();
        struct Entry {
            engine::Text* text;
            engine::Rect area;
            engine::Color color, outline;
        };
        std::vector<Entry> texts;
        for (const auto& drawn : ui->CollectGraphics()) {
            auto* text = dynamic_cast<engine::Text*>(drawn.graphic);
            if (!text || !text->enabled() || text->text().empty() || !drawn.canvas) continue;
            const auto* rect = text->gameObject()->GetComponent<engine::RectTransform>();
            if (!rect) continue;
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (engine::Vector3 c : rect->GetWorldCorners()) {
                x0 = std::min(x0, c.x), y0 = std::min(y0, c.y);
                x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
            }
            texts.push_back({text, engine::Rect::MinMax(x0, y0, x1, y1), text->color, text->outlineColor});
        }
        const Frame shown = Draw(w, h);
        auto paint = [&](engine::Color c) {
            for (Entry& e : texts) {
                // A fading text keeps its alpha, and so never reaches full coverage.
                e.text->color = {c.r, c.g, c.b, e.color.a};
                e.text->outlineColor = engine::Color::clear();
            }
            return Draw(w, h);
        };
        const Frame white = paint(engine::Color::white());
        const Frame black = paint(engine::Color::black());
        for (Entry& e : texts) {
            e.text->color = e.color;
            e.text->outlineColor = e.outline;
        }

        auto coverage = [&](int x, int y) {
            const engine::Color a = white.At(x, y), b = black.At(x, y);
            return ((a.r - b.r) + (a.g - b.g) + (a.b - b.b)) / 3;
        };
        std::vector<Measured> out;
        constexpr int kRing = 2;
        for (const Entry& e : texts) {
            // The rectangle, with room for glyphs that overflow it and for their ring.
            const int pad = 6 + kRing;
            const int x0 = std::max(0, int(std::floor(e.area.xMin())) - pad);
            const int y0 = std::max(0, int(std::floor(e.area.yMin())) - pad);
            const int x1 = std::min(w, int(std::ceil(e.area.xMax())) + pad);
            const int y1 = std::min(h, int(std::ceil(e.area.yMax())) + pad);
            if (x1 <= x0 || y1 <= y0) continue;
            const int rw = x1 - x0, rh = y1 - y0;
            std::vector<float> cov(size_t(rw) * size_t(rh));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    cov[size_t(y - y0) * size_t(rw) + size_t(x - x0)] = coverage(x, y);
            auto covAt = [&](int x, int y) { return cov[size_t(y - y0) * size_t(rw) + size_t(x - x0)]; };
            std::vector<float> core, ring;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const float c = covAt(x, y);
                    if (c >= 0.8f) {
                        core.push_back(Luminance(shown.At(x, y)));
                        continue;
                    }
                    if (c >= 0.05f) continue;
                    bool near = false;
                    for (int dy = -kRing; dy <= kRing && !near; ++dy)
                        for (int dx = -kRing; dx <= kRing && !near; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            near = nx >= x0 && ny >= y0 && nx < x1 && ny < y1 && covAt(nx, ny) >= 0.5f;
                        }
                    if (near) ring.push_back(Luminance(shown.At(x, y)));
                }
            // Hidden under a panel, or seen only through a veil: not a shown text.
            if (core.size() < 6 || ring.empty()) continue;
            out.push_back({e.text->gameObject()->name(), e.text->text(),
                           Ratio(engine::Median(core), engine::Median(ring))});
        }
        return out;
    }
};

TEST_P(ContrastTest, EveryShownTextStandsOutFromWhatLiesAroundItsGlyphs) {
    const auto [shown, hard, size, locale] = GetParam();
    Open(shown, hard);
    const std::vector<Measured> texts = MeasureTexts();
    std::map<std::string, int> measured;
    std::string all;
    for (const Measured& m : texts) {
        ++measured[m.name];
        all += m.name + " " + std::to_string(m.ratio) + "; ";
        EXPECT_GE(m.ratio, 4.5f) << m.name << " \"" << m.text << "\" at " << m.ratio << ":1";
    }
    // The texts over art this screen shows must be among those measured.
    const std::vector<const char*> required =
        shown == View::Title  ? std::vector<const char*>{"Title", "Text", "RecordsDisplay"}
        : shown == View::Play ? std::vector<const char*>{"NextLabel", "Name", "TutoText", "Teaser0"}
                              : std::vector<const char*>{"Title", "NewRecord", "BlockProgressText"};
    for (const char* name : required)
        EXPECT_TRUE(measured.count(name)) << name << " was not measured among " << all;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    const auto [shown, hard, size, locale] = info.param;
    std::string name = shown == View::Title ? "Title" : shown == View::Play ? "Play" : "GameOver";
    name += hard ? "Hard" : "Normal";
    name += "_" + std::to_string(size.width) + "x" + std::to_string(size.height) + "_";
    for (const char* c = locale; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ContrastTest,
    ::testing::Combine(::testing::Values(View::Title, View::Play, View::GameOver), ::testing::Bool(),
                       ::testing::Values(Size{540, 960}, Size{1080, 2400}, Size{1920, 1080}),
                       ::testing::Values("en", "ja")),
    CaseName);

}  // namespace
