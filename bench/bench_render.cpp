// Frame cost of the software renderer at 720x1280: a full scene (background, 300 sprites,
// 50 UI-like quads, a few texts) against the background alone, and the number of text
// rasterizations per frame once the texts stop changing (expected 0); and the window's
// frame (drawn into its memory surface, only the changed tiles again) while a few pieces
// move, on SDL's dummy video driver.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawFrame.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderResources.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/WindowSurfaceBackend.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

constexpr int kWidth = 720, kHeight = 1280;

// Falls back to the placeholder sprite when the art can't be loaded, so callers can use the result
// without a null check.
std::shared_ptr<Sprite> Art(const std::string& path) {
    auto s = Resources::Load<Sprite>(path);
    return s ? s : Sprite::Placeholder();
}

// The runtime is declared first, so it exists before the target and the objects made in the
// constructor, and it is destroyed last. The sprite pointers are plain references for moving
// pieces later; nothing here deletes them.
struct BenchScene {
    Runtime rt;
    std::unique_ptr<SdlRenderBackend> target;
    Renderer* renderer = nullptr;
    std::vector<GameObject*> sprites;
    int source = 0;

    explicit BenchScene(bool sdlTriangles = false) : target(SdlRenderBackend::Offscreen(kWidth, kHeight, sdlTriangles)) {
        Log::SetEchoToStderr(false);
        // Installing the resources and setting their root come before the Art() call below, which
        // loads from that root.
        RenderResources::Install();
        Resources::SetRoot(MB_RESOURCE_DIR);
        // A fixed seed gives each scene the same positions, angles and scales, so results of
        // different benchmarks and runs can be compared.
        Random::InitState(42);
        renderer = Renderer::Current();
        auto* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform().SetPosition({0, 0, -10});
        auto* cam = camGo->AddComponent<Camera>();
        cam->orthographicSize = 6.4f;  // the 720x1280 background fills the view
        auto* bg = GameObject::Create("bg")->AddComponent<SpriteRenderer>();
        bg->sprite = Art("art/bg/bg_normal");
        // Below the orders 0 to 9 that AddSprites hands out, so the background stays behind the
        // pieces.
        bg->sortingOrder = -100;
    }

    void AddSprites(int count) {
        // Loaded once and shared by the pieces. Normal and hard art alternate: piece 23 takes
        // entry 23 % 20 = 3, which is hard_1.
        std::vector<std::shared_ptr<Sprite>> art;
        for (int i = 0; i < 10; ++i) {
            art.push_back(Art("art/pieces/normal_" + std::to_string(i)));
            art.push_back(Art("art/pieces/hard_" + std::to_string(i)));
        }
        for (int i = 0; i < count; ++i) {
            auto* go = GameObject::Create("piece");
            // Arguments in braces are evaluated left to right, so x takes its random number before
            // y whatever the compiler. Moving, adding or removing a Random call changes the rest
            // of the scene. The ranges keep the centres inside the view, which is 7.2 by 12.8
            // units.
            go->transform().SetPosition({Random::Range(-3.4f, 3.4f), Random::Range(-6.0f, 6.0f), 0});
            go->transform().SetEulerZ(Random::Range(0.0f, 360.0f));
            float s = Random::Range(0.3f, 0.6f);
            // Odd pieces are mirrored by a negative x scale, so the renderer also has to handle
            // flipped sprites.
            go->transform().SetLocalScale({i % 2 ? -s : s, s, 1});
            auto* r = go->AddComponent<SpriteRenderer>();
            r->sprite = art[size_t(i) % art.size()];
            // Spreads 300 sprites over ten orders of 30, with neighbours in creation order on
            // different ones.
            r->sortingOrder = i % 10;
            sprites.push_back(go);
        }
    }

    // UI-like quads and texts submitted the way the UI toolkit does, every frame.
    void AddOverlay(int quads) {
        // The null entry stands for a quad without a texture. Every fourth quad uses it and is
        // drawn in black at 0.4 alpha; that makes 12 of 50.
        std::vector<std::shared_ptr<const Texture>> tex{Art("art/ui/button_round")->texture(),
                                                        Art("art/ui/button_wide")->texture(),
                                                        Art("art/ui/heart_full")->texture(), nullptr};
        // The list is captured by value, so the callback holds its own shared pointers and the
        // textures outlive this method.
        source = renderer->AddDrawSource([tex, quads](DrawFrame& f) {
            DrawList& ui = f.Overlay(0);
            for (int i = 0; i < quads; ++i) {
                // Ten quads to a row: i = 23 lands at x = 3 * 70 + 10 = 220 and y = 2 * 90 + 20 =
                // 200.
                float x = float((i % 10) * 70 + 10), y = float((i / 10) * 90 + 20);
                ui.AddImage(tex[size_t(i) % tex.size()], Rect(x, y, 64, 64),
                            tex[size_t(i) % tex.size()] ? Color::white() : Color(0, 0, 0, 0.4f));
            }
            TextRasterizer& text = TextRasterizer::Shared();
            // Built anew in each frame with the same content, so a frame pays for making and
            // looking up the requests, while BM_RenderScene counts how many are rasterized again.
            const TextRequest requests[] = {
                [] { TextRequest r; r.text = "12345"; r.fontSize = 64; return r; }(),
                [] { TextRequest r; r.text = "复原的情绪 3/10"; r.fontSize = 40; return r; }(),
                [] { TextRequest r; r.text = "Drop the animals into the bowl. Two of a kind merge!"; r.fontSize = 28;
                     r.wrapWidth = 600; r.alignment = TextAlignment::Center; return r; }(),
                [] { TextRequest r; r.text = "복구한 감정"; r.fontSize = 32; return r; }(),
            };
            // The lower edge of the next text, which moves towards y = 0. An image 50 high is
            // placed at y = 1150, and the one after it ends at 1130.
            float y = 1200;
            for (const TextRequest& req : requests) {
                const TextImage& img = text.Rasterize(req);
                f.Overlay(1).AddImage(img.texture, Rect(60, y - float(img.height), float(img.width), float(img.height)),
                                      Color(0.23f, 0.14f, 0.09f, 1));
                y -= float(img.height) + 20;
            }
        });
    }

    double FrameMs() {
        // The clock encloses DrawInto alone; work the caller does between frames isn't counted.
        auto t0 = std::chrono::steady_clock::now();
        renderer->DrawInto(*target);
        auto t1 = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::milli>(t1 - t0).count();
    }
};

// Takes a copy, so sorting leaves the caller's samples in order. An even count gives the upper of
// the two middle values: 3 for {1, 2, 3, 4}. An empty list gives 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_RenderBackgroundOnly(benchmark::State& state) {
    BenchScene scene;
    scene.FrameMs();  // uploads
    std::vector<double> samples;
    for (auto _ : state) {
        double ms = scene.FrameMs();
        samples.push_back(ms);
        // Google Benchmark expects seconds here, and FrameMs returns milliseconds.
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["median_ms"] = Median(samples);
}

// state.range(0) = 1 draws the triangles with SDL's own software blitters, for comparison.
void BM_RenderScene(benchmark::State& state) {
    BenchScene scene(state.range(0) != 0);
    // The reference: the same frame with the background alone.
    std::vector<double> background;
    scene.FrameMs();
    // Measured in this same scene before the sprites and the overlay are added, so both sides of
    // the ratio share one target and one drawing path. The unrecorded frame above keeps first-use
    // costs out of it.
    for (int i = 0; i < 30; ++i) background.push_back(scene.FrameMs());
    scene.AddSprites(300);
    scene.AddOverlay(50);
    scene.FrameMs();  // uploads and the first (only) text rasterizations
    // The rasterizer is shared, so its count may already hold earlier work. Reading it after the
    // warm-up frame and taking the difference leaves the rasterizations of the measured frames.
    uint64_t before = TextRasterizer::Shared().rasterizationCount();
    std::vector<double> samples;
    for (auto _ : state) {
        double ms = scene.FrameMs();
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    uint64_t rasterized = TextRasterizer::Shared().rasterizationCount() - before;
    double median = Median(samples), bg = Median(background);
    state.counters["median_ms"] = median;
    state.counters["background_ms"] = bg;
    state.counters["ratio_to_background"] = bg > 0 ? median / bg : 0;
    state.counters["sprites_drawn"] = scene.renderer->stats().sprites;
    state.counters["text_rasterizations_per_frame"] =
        samples.empty() ? 0 : double(rasterized) / double(samples.size());
}

// state.range(0) pieces of the full scene move (and turn) every frame: 0 is an unchanged
// frame, 300 all of them.
void BM_WindowSurfaceFrame(benchmark::State& state) {
    // The last argument 0 keeps a driver already set in the environment. This has to come before
    // SDL starts its video part, which reads the variable.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    {
        // The inner block ends the scene, and with it the renderer's use of the window, before the
        // window is destroyed below.
        BenchScene scene;
        // A window that could not be created and a window without a surface both end as a null
        // backend and skip the benchmark.
        auto backend = window ? WindowSurfaceBackend::ForWindow(window) : nullptr;
        if (!backend) {
            state.SkipWithError("no window surface");
        } else {
            // Taken before the move, which leaves backend empty. The renderer's ownership keeps
            // this pointer valid until SetBackend(nullptr).
            WindowSurfaceBackend* surface = backend.get();
            scene.renderer->SetBackend(std::move(backend));
            scene.AddSprites(300);
            scene.AddOverlay(50);
            const int moving = int(state.range(0));
            auto frame = [&] {
                // Moving must not exceed the 300 sprites added above, as the index isn't checked.
                // The pieces move before the clock starts, so the cost of changing transforms
                // isn't part of the frame time.
                for (int i = 0; i < moving; ++i) {
                    Transform& t = scene.sprites[size_t(i)]->transform();
                    t.SetPosition(t.position() + Vector3(0.01f, -0.02f, 0));
                    t.RotateZ(1.0f);
                }
                auto t0 = std::chrono::steady_clock::now();
                scene.renderer->DrawInto(scene.renderer->backend());
                return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            };
            frame();  // the first frame is drawn whole
            std::vector<double> samples;
            int64_t pixels = 0;
            for (auto _ : state) {
                int64_t shown = surface->framesShown();
                double ms = frame();
                samples.push_back(ms);
                // lastFramePixels is added only if this frame was shown. Otherwise it could still
                // describe an earlier frame, whose pixels would be counted twice.
                if (surface->framesShown() > shown) pixels += surface->lastFramePixels();
                state.SetIterationTime(ms / 1000.0);
            }
            state.counters["median_ms"] = Median(samples);
            // An average over all measured frames, with those not shown counting as 0. Ten frames
            // that redraw 921600 pixels together, one full 720x1280 window, give 0.1.
            state.counters["redrawn_share"] =
                samples.empty() ? 0 : double(pixels) / double(samples.size()) / double(kWidth * kHeight);
            // Drops the backend while its window still exists; surface must not be used after
            // this.
            scene.renderer->SetBackend(nullptr);
        }
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

// UseManualTime makes the reported time, and the minimum time too, follow SetIterationTime rather
// than the whole loop body.
BENCHMARK(BM_WindowSurfaceFrame)->Arg(0)->Arg(5)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RenderBackgroundOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RenderScene)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

