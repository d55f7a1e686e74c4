/*
 * Checks the window backend that repaints only the changed parts of a frame. After a change, the
 * test steps the runtime, reads how many pixels the backend redrew, and compares the window with
 * the same scene drawn whole by a separate offscreen backend. The pixel count shows that little
 * work was done, and the comparison shows that nothing stale was left behind. The last test leaves
 * the fixture and checks which backend an App picks for its window.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/app/App.h"
#include "engine/render/DrawFrame.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/WindowSurfaceBackend.h"
#include "tests/engine_render/RenderTestSupport.h"

using namespace engine;
using rendertest::MakeSprite;

namespace {

// Windows here open on SDL's dummy driver unless the caller chose another.
const bool g_surfaceDummyVideo = (setenv("SDL_VIDEODRIVER", "dummy", 0), true);

constexpr int W = 100, H = 200;

// A window drawn by WindowSurfaceBackend, checked pixel for pixel against the same scene
// drawn whole into an offscreen surface.
struct render_window_surface : rendertest::RenderFixture {
    SDL_Window* window = nullptr;
    // Borrowed: the renderer owns the backend, so this pointer is valid only until another backend
    // is set.
    WindowSurfaceBackend* surface = nullptr;
    Renderer* renderer = Renderer::Current();

    render_window_surface() {
        EXPECT_TRUE(g_surfaceDummyVideo);
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("surface", 0, 0, W, H, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        EXPECT_NE(window, nullptr) << SDL_GetError();
        // No App is present to report the window's size, so the fixture does it; the resize test
        // has to do the same.
        Screen::ReportSize(W, H, false);
        auto backend = window ? WindowSurfaceBackend::ForWindow(window) : nullptr;
        // Taken before the move below, which leaves `backend` empty.
        surface = backend.get();
        EXPECT_NE(surface, nullptr);
        renderer->SetBackend(std::move(backend));
        MakeCamera(10)->backgroundColor = Color(0.4f, 0.7f, 1, 1);
    }
    ~render_window_surface() override {
        // The backend draws into the window, so it must be released before the window is
        // destroyed.
        renderer->SetBackend(nullptr);
        if (window) SDL_DestroyWindow(window);
        // SDL counts subsystem users, so this balances the init in the constructor.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Pixels of the window that differ from the whole frame drawn offscreen.
    int Mismatches() {
        // The offscreen backend is new on every call and holds nothing from earlier frames, which
        // makes it a sound reference for a window painted in pieces.
        auto whole = SdlRenderBackend::Offscreen(surface->width(), surface->height());
        renderer->DrawInto(*whole);
        int bad = 0;
        for (int y = 0; y < surface->height(); ++y)
            for (int x = 0; x < surface->width(); ++x) {
                Color a = surface->ReadPixel(x, y), b = whole->ReadPixel(x, y);
                // Colours are compared as 8-bit channels without tolerance; alpha is left out.
                if (a.R8() != b.R8() || a.G8() != b.G8() || a.B8() != b.B8()) ++bad;
            }
        return bad;
    }

    // A bilinear picture of odd size, drawn scaled and turned so that texel steps add up
    // across the tile edges.
    SpriteRenderer* Picture(Vector3 pos) {
        // Every channel varies over the picture, alpha too, from 0 at one corner to (36 + 22) / 58
        // = 1 at the opposite one, so a sampling step that is slightly off shows up as a different
        // colour.
        auto tex = std::make_shared<Texture>(37, 23);
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x)
                tex->SetPixel(x, y,
                              Color(float(x) / 36, float(y) / 22, float((x * y) % 7) / 6, float(x + y) / 58));
        auto* r = MakeSprite("picture", Color::white(), pos);
        r->sprite = Sprite::Create(tex, {}, {0.5f, 0.5f}, 10);
        r->gameObject()->transform().SetLocalScale({1.7f, 1.3f, 1});
        r->gameObject()->transform().SetEulerZ(20);
        return r;
    }
};

TEST_F(render_window_surface, EachChangedFrameShowsWhatAWholeDrawWouldAndRedrawsLittle) {
    // The red square moves over the picture, so redrawn tiles cut through its rows.
    auto* red = MakeSprite("red", Color::red(), {0.5f, -1.5f, 0}, 3, 1);
    auto* picture = Picture({1, -2, 0});
    MakeSprite("green", Color(0, 1, 0, 1), {2, 6, 0}, 1, 3);
    rt.Step();
    // The first frame has nothing to build on, so all 100 * 200 = 20000 pixels are drawn.
    EXPECT_EQ(surface->lastFramePixels(), W * H);
    EXPECT_EQ(Mismatches(), 0);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // Written by the step that adds the overlay and read by the step that removes it, so these two
    // must stay in this order.
    int token = 0;
    // The changes build on each other and are not undone in between, apart from the overlay; each
    // is compared with the scene as the earlier ones left it.
    const Change changes[] = {
        {"a move",
         [&] {
             red->transform()->SetPosition({0.9f, -1.9f, 0});
         }},
        {"a turn of the picture", [&] { picture->transform()->SetEulerZ(33); }},
        {"a fade", [&] { picture->color = Color(1, 1, 1, 0.4f); }},
        {"new texels",
         [&] {
             // The sprite hands out a const texture, hence the cast. The texture object stays the
             // same and only its contents change, so the redraw cannot depend on noticing a new
             // pointer.
             std::const_pointer_cast<Texture>(red->sprite->texture())->SetPixel(3, 3, Color(0, 0, 1, 1));
         }},
        {"a clipped overlay",
         [&] {
             token = renderer->AddDrawSource([](DrawFrame& f) {
                 f.Overlay(5).PushClipRect(Rect(10, 10, 33, 21));
                 f.Overlay(5).AddRect(Rect(0, 0, 60, 60), Color(0, 0, 0, 0.5f));
                 f.Overlay(5).PopClipRect();
             });
         }},
        {"the overlay gone", [&] { renderer->RemoveDrawSource(token); }},
        {"under the picture", [&] { red->sortingOrder = -1; }},
        {"hidden", [&] { red->gameObject()->SetActive(false); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        rt.Step();
        EXPECT_GT(surface->lastFramePixels(), 0);
        // Above zero proves that the change was noticed; below 10000 of the 20000 pixels proves
        // that the frame was not simply drawn whole.
        EXPECT_LT(surface->lastFramePixels(), W * H / 2);
        EXPECT_EQ(Mismatches(), 0);
    }
}

TEST_F(render_window_surface, ANewBackgroundColourOrLostContentRedrawsAllAndNothingNewRedrawsNothing) {
    MakeSprite("red", Color::red(), {0, 0, 0}, 0, 2);
    rt.Step();
    auto* cam = Camera::main();
    cam->transform()->SetPosition({0, 0, -10});  // the same place: the same frame
    renderer->Invalidate();                      // ... but the window lost it
    rt.Step();
    EXPECT_EQ(surface->lastFramePixels(), W * H);
    int64_t frames = surface->framesShown();
    // Nothing changes during these frames, so the count of shown frames must stand still.
    rt.RunFrames(3);
    EXPECT_EQ(surface->framesShown(), frames);  // the renderer skips frames that look the same
    // The background lies behind the whole window, so no part of the old frame can be kept.
    cam->backgroundColor = Color(0.2f, 0.2f, 0.2f, 1);
    rt.Step();
    EXPECT_EQ(surface->lastFramePixels(), W * H);
    EXPECT_EQ(Mismatches(), 0);
}

TEST_F(render_window_surface, AResizedWindowIsDrawnWholeAtItsNewSize) {
    Picture({0, 0, 0});
    rt.Step();
    // The window and the reported screen size are changed separately and must agree before the
    // next step. The same backend object then follows to 80 by 120, which is 9600 pixels.
    SDL_SetWindowSize(window, 80, 120);
    SDL_PumpEvents();
    Screen::ReportSize(80, 120, false);
    rt.Step();
    EXPECT_EQ(surface->width(), 80);
    EXPECT_EQ(surface->height(), 120);
    EXPECT_EQ(surface->lastFramePixels(), 80 * 120);
    EXPECT_EQ(Mismatches(), 0);
}

TEST_F(render_window_surface, ArtThatCanBeMadeAgainKeepsNoSecondCopyOnceShown) {
    int made = 0;
    // This texture gets its pixels from a function, which counts its calls in `made` and returns
    // four bytes for each of the 400 texels. `plain` is filled by hand and has no such source.
    auto art = std::make_shared<Texture>(20, 20, [&made] {
        ++made;
        return std::vector<uint8_t>(20 * 20 * 4, 200);
    });
    auto plain = std::make_shared<Texture>(20, 20);
    plain->Fill(Color::red());
    auto* a = MakeSprite("art", Color::white(), {-2, 0, 0}, 0, 2);
    a->sprite = Sprite::Create(art, {}, {0.5f, 0.5f}, 10);
    auto* b = MakeSprite("plain", Color::white(), {2, 0, 0}, 0, 2);
    b->sprite = Sprite::Create(plain, {}, {0.5f, 0.5f}, 10);
    rt.Step();
    EXPECT_EQ(made, 1);
    // Once shown, the art's pixels may be dropped because the function can produce them again.
    EXPECT_FALSE(art->pixelsResident());
    EXPECT_TRUE(plain->pixelsResident());  // nothing could make these again
    a->transform()->SetPosition({-2, 1, 0});
    rt.Step();
    // Checked before the comparison below, since drawing the scene offscreen could itself ask for
    // the art's pixels again.
    EXPECT_EQ(made, 1);  // the window draws from its own copy
    EXPECT_EQ(Mismatches(), 0);
}

TEST(render_window_choice, TheWindowDrawsIntoItsMemoryUnlessAnSdlRendererIsNamed) {
    ASSERT_TRUE(g_surfaceDummyVideo);
    LogCapture log;
    struct Case {
        const char* hint;
        bool surface;
    };
    // A null hint stands for no choice and must give the window's own memory; naming a driver must
    // give the SDL renderer.
    for (const Case c : {Case{nullptr, true}, Case{"software", false}}) {
        SCOPED_TRACE(c.hint ? c.hint : "no hint");
        Runtime rt;
        // The hint has to be set before the App opens its window, when it takes effect.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, c.hint);
        {
            App app(rt, AppOptions{});
            ASSERT_TRUE(app.Open());
            RenderBackend& b = rt.System<Renderer>().backend();
            // The two casts together show that the backend is the expected kind and not the other.
            EXPECT_EQ(dynamic_cast<WindowSurfaceBackend*>(&b) != nullptr, c.surface);
            EXPECT_EQ(dynamic_cast<SdlRenderBackend*>(&b) != nullptr, !c.surface);
        }
        // Hints hold for the whole process, so this one is cleared for later tests, after the
        // inner block has already ended the App.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
    }
}

}  // namespace
