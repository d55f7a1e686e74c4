#pragma once
// The drawing system: once per frame (Render phase) it draws every camera's view of the
// visible sprite renderers and particles, sorted by sorting order then creation order,
// then what the draw sources submitted (the UI's canvases), through the back end. A sprite
// renderer with an overlay sorting order is drawn at the start of that overlay layer instead.
// Headless back ends draw nothing, unless a screenshot was asked for.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/render/DrawFrame.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;
class ParticleSystem;
class SpriteRenderer;

struct RenderStats {
    int sprites = 0;        // sprite quads drawn in the last frame
    int particles = 0;      // particle quads drawn in the last frame
    int overlayTriangles = 0;
    int64_t framesDrawn = 0;
    // Frames a window was left showing because they would have looked the same.
    int64_t framesUnchanged = 0;
};

class Renderer : public RuntimeSystem {
public:
    // Draw sources run at this order's Render; the renderer itself runs last.
    static constexpr int kOrder = 1000000;
    using DrawSource = std::function<void(DrawFrame&)>;

    Renderer();
    ~Renderer() override;

    int Order() const override { return kOrder; }
    void Render() override;
    void Shutdown() override;

    // The back end; headless (draws nothing, screen 540x960) until one is set.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }

    // Sources called in `order` (then registration order) each time a frame is drawn.
    int AddDrawSource(DrawSource source, int order = 0);
    void RemoveDrawSource(int token);

    // The next frame drawn by the runtime is also drawn offscreen (software renderer)
    // and written to `file` as PNG by WriteScreenshot; a failure is logged as an error.
    // Works with every back end, headless included.
    void RequestScreenshot(std::filesystem::path file);
    bool screenshotPending() const { return !screenshotFile_.empty(); }
    // Draws the current state offscreen at once and writes it as PNG through a temporary
    // file beside `file` that is renamed over it once complete, so no half-written image is
    // ever left at `file` and a link standing there is replaced rather than written through.
    // The directory must exist: a mistyped path fails instead of growing a tree. Throws
    // engine::ArgumentException or engine::IOException with the problem.
    void WriteScreenshot(const std::filesystem::path& file);
    // Draws the current state offscreen at once and writes it straight to `file`; false
    // (with the reason logged) when it failed.
    bool SaveScreenshot(const std::filesystem::path& file, int width = 0, int height = 0);
    // Draws the current state into `target` (any back end) at once.
    void DrawInto(RenderBackend& target);

    const RenderStats& stats() const { return stats_; }
    // The window's content was lost (uncovered, restored): draw the next frame in full.
    void Invalidate() {
        shownSignature_ = 0;
        backend_->Invalidate();
    }

    // Registration by the components themselves (enable/disable).
    void Add(SpriteRenderer* r);
    void Remove(SpriteRenderer* r);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);
    void Add(Camera* c);
    void Remove(Camera* c);
    // Enabled cameras in active objects, in enable order.
    std::vector<Camera*> cameras() const;

    const std::vector<Ref<ParticleSystem>>& particleSystems() const { return particles_; }

    // The renderer of the current runtime (created on first use); null without a runtime.
    static Renderer* Current();
    // The renderer of the current runtime if it has one (never creates it).
    static Renderer* Find();
    // Creation order shared by sprite renderers and particle systems (ties of sorting order).
    static uint64_t NextCreationIndex();

private:
    struct Source {
        int token;
        int order;
        DrawSource fn;
    };
    bool DrawFrameTo(RenderBackend& target);
    // A digest of everything the collected frame would draw.
    uint64_t FrameSignature(Vector2 screen, Color clear) const;
    void CollectWorld(const Camera& cam, DrawList& out, Vector2 screen);

    std::unique_ptr<RenderBackend> backend_;
    std::vector<Source> sources_;
    int nextToken_ = 1;
    std::vector<Ref<SpriteRenderer>> sprites_;
    std::vector<Ref<ParticleSystem>> particles_;
    std::vector<Ref<Camera>> cameras_;
    DrawFrame frame_;
    // One pass per camera: where it draws, whether it fills first, and what it draws.
    struct CameraPass {
        Rect view;
        bool fill = false;
        Color color;
    };
    std::vector<CameraPass> passes_;
    std::vector<DrawList> passLists_;
    // The signature of the frame the window shows now (0: none, draw the next one).
    uint64_t shownSignature_ = 0;
    struct Item;
    std::vector<Item> items_;
    std::filesystem::path screenshotFile_;
    RenderStats stats_;
};

}  // namespace engine
