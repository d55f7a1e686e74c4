/*
 * Checks that the renderer presents a frame only when its picture differs from the one already
 * shown. A counting backend stands in for the window: the fixture hands it to the renderer, the
 * tests change one thing at a time and step the engine, and the count of presented frames tells
 * whether that change caused a redraw. An unchanged step must leave the count alone.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/DrawFrame.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using rendertest::MakeSprite;
using rendertest::RenderFixture;

namespace {

// A window-like target that counts what reaches it and remembers the last frame's quads.
class CountingWindow : public RenderBackend {
public:
    int width() const override { return 100; }
    int height() const override { return 200; }
    bool BeginFrame(Color) override {
        ++begun;
        vertices = 0;
        return true;
    }
    void FillRect(Rect, Color) override {}
    void Draw(const DrawList& list) override { vertices += list.vertices().size(); }
    void EndFrame() override { ++presented; }
    // Promises that the last presented picture stays visible, which is what makes leaving out an
    // identical frame acceptable.
    bool KeepsShownFrame() const override { return true; }
    bool SavePng(const std::filesystem::path&) override { return false; }
    Color ReadPixel(int, int) override { return Color::clear(); }

    // The frame counts grow over the whole test, while vertices restarts in BeginFrame and so
    // describes only the latest frame.
    int begun = 0, presented = 0;
    size_t vertices = 0;
};

// The base fixture is built before these members, so the runtime already exists when they create a
// camera and look up the current renderer.
struct render_frame_skip : RenderFixture {
    Camera* cam = MakeCamera(10);
    CountingWindow* window = nullptr;
    Renderer* renderer = Renderer::Current();

    render_frame_skip() {
        // The reported screen matches the size the backend gives for itself.
        Screen::ReportSize(100, 200, false);
        auto backend = std::make_unique<CountingWindow>();
        // The renderer takes ownership of the backend, so the raw pointer is taken before the move
        // and is valid only while that backend stays installed.
        window = backend.get();
        renderer->SetBackend(std::move(backend));
    }
};

TEST_F(render_frame_skip, AFrameThatLooksTheSameIsNotDrawnAgain) {
    auto* red = MakeSprite("red", Color::red(), {0, 0, 0});
    rt.RunFrames(3);
    EXPECT_EQ(window->presented, 1);
    // The first of the three frames is presented and the next two are skipped. The drawn count
    // still includes the skipped ones, so it reads 3.
    EXPECT_EQ(renderer->stats().framesUnchanged, 2);
    EXPECT_EQ(renderer->stats().framesDrawn, 3);

    // Each kind of change draws again: a move, a colour, new pixels of a texture, a draw source.
    red->transform()->SetPosition({1, 0, 0});
    rt.Step();
    EXPECT_EQ(window->presented, 2);
    red->color = Color(1, 1, 1, 0.5f);
    rt.Step();
    EXPECT_EQ(window->presented, 3);
    // The sprite, its quad and its texture object stay the same; only the texture's content
    // changes, and that alone must trigger a redraw.
    std::const_pointer_cast<Texture>(red->sprite->texture())->SetPixel(0, 0, Color(0, 0, 1, 1));
    rt.Step();
    EXPECT_EQ(window->presented, 4);
    int token =
        renderer->AddDrawSource([](DrawFrame& f) { f.World().AddRect(Rect(0, 0, 10, 10), Color(0, 1, 0, 1)); });
    rt.Step();
    EXPECT_EQ(window->presented, 5);
    // The source is still registered but adds the same rectangle again, so nothing new is
    // presented.
    rt.Step();
    EXPECT_EQ(window->presented, 5);
    renderer->RemoveDrawSource(token);
    rt.Step();
    EXPECT_EQ(window->presented, 6);
    EXPECT_GT(window->vertices, 0u);  // the frame drawn is whole, not just what changed
}

TEST_F(render_frame_skip, AWindowThatLostItsContentIsDrawnAgain) {
    MakeSprite("red", Color::red(), {0, 0, 0});
    rt.RunFrames(2);
    EXPECT_EQ(window->presented, 1);
    // The scene has not changed here, so only the explicit call can cause the second present.
    renderer->Invalidate();
    rt.Step();
    EXPECT_EQ(window->presented, 2);
    cam->backgroundColor = Color::white();
    rt.Step();
    EXPECT_EQ(window->presented, 3);
}

}  // namespace
