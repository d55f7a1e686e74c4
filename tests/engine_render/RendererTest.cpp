/*
 * Draws small scenes through the renderer into an offscreen target and compares single pixels with
 * the colours expected there. The fixture gives each test a camera, a target and a scratch folder;
 * a test then adds sprites or draw sources, changes their properties and probes again. Direct
 * probes redraw the scene for every read, while screenshot tests read the colours back from a PNG
 * on disk. Requested screenshots also depend on the runtime being stepped, since they are written
 * during a frame and not by the request itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "RenderTestSupport.h"
#include "engine/render/DrawFrame.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"

using namespace engine;
using rendertest::MakeSprite;
using rendertest::RenderFixture;

namespace {

namespace fs = std::filesystem;

const Color kSky = Color::FromHex(0x203040);
const Color kRed = Color::FromHex(0xE03030);
const Color kGreen = Color::FromHex(0x30C040);
const Color kBlue = Color::FromHex(0x3050E0);

// A 100x200 screen through a camera of orthographic size 5: 10 pixels per world unit,
// world (0, 0) at pixel (50, 100).
struct render_frame : RenderFixture {
    Camera* cam = MakeCamera(10);
    std::unique_ptr<SdlRenderBackend> target = SdlRenderBackend::Offscreen(100, 200);
    // The process id keeps test processes running side by side out of each other's folders; tests
    // in one process reuse the name one after another, as the destructor removes it.
    fs::path dir = fs::temp_directory_path() / ("mb_render_" + std::to_string(::getpid()));

    render_frame() {
        cam->backgroundColor = kSky;
        fs::create_directories(dir);
    }
    ~render_frame() override { fs::remove_all(dir); }

    // Redraws everything before reading, so a property changed between two calls shows in the
    // second without stepping a frame. It also means that each call counts as a draw for upload
    // counts and draw sources.
    Color Pixel(int x, int y) {
        Renderer::Current()->DrawInto(*target);
        return target->ReadPixel(x, y);
    }
};

// Reads one pixel (origin bottom-left) of a PNG file.
Color PngPixel(const fs::path& file, int x, int y) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    // No real colour has negative channels, so a file that is missing or unreadable fails the
    // comparison instead of crashing the test.
    if (!loaded) return Color(-1, -1, -1, -1);
    // A PNG may load in various pixel layouts; converting to one 32-bit layout lets the fixed
    // shifts below work for each of them.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    // SDL stores the top row first, so y is turned over: in an image 200 high, y = 130 reads row
    // 69. The pitch is in bytes and may include padding, hence the row step of pitch / 4 pixels
    // rather than the width.
    Uint32 v = static_cast<const Uint32*>(s->pixels)[size_t(s->h - 1 - y) * size_t(s->pitch / 4) + size_t(x)];
    SDL_FreeSurface(s);
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, ((v >> 24) & 255) / 255.0f};
}

TEST_F(render_frame, ScreenshotOfAKnownSceneHasTheSpritesWhereTheCameraPutsThem) {
    ASSERT_NE(target, nullptr);
    MakeSprite("red", kRed, {-2, 3, 0}, 0, 2);   // pixels 20..40 x 120..140
    MakeSprite("green", kGreen, {2, -4, 0}, 0, 2);  // pixels 60..80 x 50..70
    auto* turned = MakeSprite("blue", kBlue, {0, -8, 0}, 0, 2);
    turned->gameObject()->transform().SetEulerZ(45);  // a diamond around pixel (50, 20)
    fs::path file = dir / "scene.png";
    ASSERT_TRUE(Renderer::Current()->SaveScreenshot(file, 100, 200));
    ASSERT_TRUE(fs::exists(file));
    struct Probe {
        int x, y;
        Color expected;
    };
    // The blue square has sides of 20 pixels, so turned by 45 degrees its corners reach about 14
    // from the centre. (50, 32) is 12 above the centre, inside only when turned; (41, 11) is 9 off
    // both ways, inside only when not turned. Together they prove the rotation.
    const Probe probes[] = {
        {30, 130, kRed}, {21, 121, kRed}, {70, 60, kGreen}, {5, 5, kSky}, {45, 130, kSky},
        {50, 20, kBlue}, {50, 32, kBlue}, {41, 11, kSky},  // the diamond's corner is cut off
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_COLOR_NEAR(PngPixel(file, p.x, p.y), p.expected);
    }
}

TEST_F(render_frame, SortingOrderThenCreationOrderDecideWhatIsOnTop) {
    auto* a = MakeSprite("a", kRed, {0, 0, 0}, 5);
    auto* b = MakeSprite("b", kGreen, {0, 0, 0}, 5);
    auto* c = MakeSprite("c", kBlue, {0, 0, 0}, -1);
    EXPECT_COLOR_NEAR(Pixel(50, 100), kGreen);  // equal orders: the later one on top
    a->sortingOrder = 6;
    EXPECT_COLOR_NEAR(Pixel(50, 100), kRed);
    c->sortingOrder = 7;
    EXPECT_COLOR_NEAR(Pixel(50, 100), kBlue);
    c->SetEnabled(false);
    EXPECT_COLOR_NEAR(Pixel(50, 100), kRed);
    a->gameObject()->SetActive(false);
    EXPECT_COLOR_NEAR(Pixel(50, 100), kGreen);
    // No frame is stepped after this, so a destroyed object has to be gone from the very next
    // draw. With c disabled and a inactive, only the background is left.
    Destroy(b->gameObject());
    EXPECT_COLOR_NEAR(Pixel(50, 100), kSky);
}

TEST_F(render_frame, MirroringAndColourTintApply) {
    // Left half red, right half green, 20 x 10 units (wider than the view).
    auto tex = std::make_shared<Texture>(200, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) tex->SetPixel(x, y, x < 100 ? kRed : kGreen);
    // Point sampling keeps the two halves pure, with no blended colours where they meet.
    tex->filterMode = FilterMode::Point;
    auto* r = MakeSprite("halves", kRed, {0, 0, 0});
    r->sprite = Sprite::Create(tex, {}, {0.5f, 0.5f}, 10);
    EXPECT_COLOR_NEAR(Pixel(30, 100), kRed);
    EXPECT_COLOR_NEAR(Pixel(70, 100), kGreen);
    // The pivot is the sprite's middle, so a negative x scale swaps the halves in place, around
    // pixel 50.
    r->gameObject()->transform().SetLocalScale({-1, 1, 1});
    EXPECT_COLOR_NEAR(Pixel(30, 100), kGreen);
    r->flipX = true;  // mirrored twice
    EXPECT_COLOR_NEAR(Pixel(30, 100), kRed);
    // Half alpha mixes sprite and background evenly: the red channel goes from 0xE0 over 0x20 to
    // about 0x80. The wider tolerance leaves room for rounding in the blend.
    r->color = Color(1, 1, 1, 0.5f);
    EXPECT_COLOR_NEAR(Pixel(30, 100), Color::Lerp(kSky, kRed, 0.5f), 0.03f);
}

TEST_F(render_frame, OverlayLayersDrawOverTheWorldInSortingOrder) {
    MakeSprite("world", kRed, {0, 0, 0}, 1000, 4);
    auto* renderer = Renderer::Current();
    // Registered first but with the higher overlay order, so blue ends on top only if the order
    // decides and not the registration.
    int late = renderer->AddDrawSource([](DrawFrame& f) { f.Overlay(10).AddRect(Rect(40, 90, 20, 20), kBlue); });
    renderer->AddDrawSource([](DrawFrame& f) {
        f.Overlay(-5).AddRect(Rect(45, 95, 30, 30), kGreen);
        // World rectangles from a draw source are in pixels too: this one covers the bottom-left
        // corner, not an area starting at the world origin in mid-screen.
        f.World().AddRect(Rect(0, 0, 10, 10), kGreen);
    });
    EXPECT_COLOR_NEAR(Pixel(50, 100), kBlue);
    EXPECT_COLOR_NEAR(Pixel(70, 120), kGreen);  // overlay under the blue one, over the world
    EXPECT_COLOR_NEAR(Pixel(5, 5), kGreen);
    renderer->RemoveDrawSource(late);
    EXPECT_COLOR_NEAR(Pixel(50, 100), kGreen);
}

TEST_F(render_frame, ASpriteWithAnOverlayOrderDrawsBetweenTheCanvasesStillCutToItsViewport) {
    cam->rect = Rect(0.25f, 0, 0.5f, 1);  // pixels 25..75 across
    // Eight units make 80 pixels, 10..90 across and 60..140 up, so the sprite is wider than the
    // viewport and would reach into the bars if it were not clipped.
    auto* lifted = MakeSprite("lifted", kRed, {0, 0, 0}, 0, 8);
    auto* renderer = Renderer::Current();
    renderer->AddDrawSource([](DrawFrame& f) {
        f.Overlay(10).AddRect(Rect(0, 90, 100, 20), kGreen);  // a HUD band across the middle
        f.Overlay(50).AddRect(Rect(0, 60, 100, 10), kBlue);   // a screen over everything
    });
    EXPECT_COLOR_NEAR(Pixel(50, 100), kGreen);  // in the world, the HUD hides it
    lifted->overlaySortingOrder = 11;
    EXPECT_COLOR_NEAR(Pixel(50, 100), kRed);
    EXPECT_COLOR_NEAR(Pixel(50, 65), kBlue);
    EXPECT_COLOR_NEAR(Pixel(50, 80), kRed);
    EXPECT_COLOR_NEAR(Pixel(10, 80), Color::black());  // not over the bars
    EXPECT_COLOR_NEAR(Pixel(10, 100), kGreen);
    lifted->overlaySortingOrder = 10;  // the canvas of its own order draws over it
    EXPECT_COLOR_NEAR(Pixel(50, 100), kGreen);
    EXPECT_COLOR_NEAR(Pixel(50, 80), kRed);
    // Without an overlay order the sprite returns to the world layer, below all overlays.
    lifted->overlaySortingOrder.reset();
    EXPECT_COLOR_NEAR(Pixel(50, 100), kGreen);
    EXPECT_COLOR_NEAR(Pixel(50, 80), kRed);
}

TEST_F(render_frame, ViewportBarsStayBlackAndClipTheWorld) {
    cam->rect = Rect(0.25f, 0, 0.5f, 1);  // pixels 25..75 across
    MakeSprite("wide", kRed, {0, 0, 0}, 0, 8);
    EXPECT_COLOR_NEAR(Pixel(10, 100), Color::black());
    EXPECT_COLOR_NEAR(Pixel(90, 100), Color::black());
    EXPECT_COLOR_NEAR(Pixel(50, 100), kRed);
    EXPECT_COLOR_NEAR(Pixel(50, 190), kSky);
}

TEST_F(render_frame, HeadlessRunsDrawNothingButWriteARequestedScreenshot) {
    Screen::ReportSize(100, 200, false);
    MakeSprite("red", kRed, {0, 0, 0}, 0, 2);
    auto* renderer = Renderer::Current();
    int sourceCalls = 0;
    // The counter is a local captured by reference, so no frame may be drawn once this test body
    // has returned.
    renderer->AddDrawSource([&](DrawFrame&) { ++sourceCalls; });
    rt.RunFrames(3);
    EXPECT_EQ(renderer->stats().framesDrawn, 0);
    EXPECT_EQ(sourceCalls, 0);
    fs::path file = dir / "headless.png";
    // This only queues the file. The next step draws one full frame for it, draw sources included,
    // which is why the count goes from 0 to exactly 1.
    renderer->RequestScreenshot(file);
    rt.Step();
    EXPECT_EQ(sourceCalls, 1);
    EXPECT_FALSE(renderer->screenshotPending());
    EXPECT_COLOR_NEAR(PngPixel(file, 50, 100), kRed);
    EXPECT_COLOR_NEAR(PngPixel(file, 5, 5), kSky);
}

// A mistyped folder fails (logged) instead of growing a tree; nothing is left behind.
TEST_F(render_frame, ARequestedScreenshotIntoAMissingFolderIsAnErrorAndMakesNoFolder) {
    Screen::ReportSize(100, 200, false);
    Renderer::Current()->RequestScreenshot(dir / "missing" / "shot.png");
    rt.Step();
    // The failed request is dropped after one step and not retried in later frames.
    EXPECT_FALSE(Renderer::Current()->screenshotPending());
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_TRUE(rendertest::LogHas(log, LogLevel::Error, "no directory")) << log.Entries().size();
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(render_frame, TexturesAreUploadedOnceAndAgainOnlyWhenTheyChange) {
    target = SdlRenderBackend::Offscreen(100, 200, /*sdlTriangles=*/true);  // device textures, as in a window
    auto* r = MakeSprite("red", kRed, {0, 0, 0});
    Pixel(0, 0);
    // The baseline is taken after a first draw, so the test does not depend on how many textures
    // the scene needs.
    uint64_t uploads = target->uploadCount();
    Pixel(0, 0);
    Pixel(0, 0);
    EXPECT_EQ(target->uploadCount(), uploads);
    // The texture object stays the same and only its pixels change, so the upload must be
    // triggered by the content, not by a new pointer.
    r->sprite->texture()->Fill(kGreen);
    EXPECT_COLOR_NEAR(Pixel(50, 100), kGreen);
    EXPECT_EQ(target->uploadCount(), uploads + 1);
}

}  // namespace
