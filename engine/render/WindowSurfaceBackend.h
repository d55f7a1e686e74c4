#pragma once
// Draws a window with the engine's own rasterizer into the window's memory surface and
// shows only what changed: each frame is recorded, compared tile by tile with the one on
// screen (DirtyTiles), and just the changed rectangles are drawn again and sent to the
// display. A game frame mostly moves a few pieces over still art, so this costs a
// fraction of drawing every frame in full, needs no GL driver (a software GL on a
// machine without a GPU is tens of megabytes and most of a core), and gives the same
// pixels as the offscreen screenshots.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/DirtyTiles.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SoftwareRasterizer.h"

struct SDL_Surface;
struct SDL_Window;

namespace engine {

class WindowSurfaceBackend : public RenderBackend {
public:
    // Null (with the reason logged at info level) when the window has no memory surface.
    static std::unique_ptr<WindowSurfaceBackend> ForWindow(SDL_Window* window);
    ~WindowSurfaceBackend() override;

    int width() const override;
    int height() const override;
    bool BeginFrame(Color clear) override;
    void FillRect(Rect screenRect, Color color) override;
    void Draw(const DrawList& list) override;
    void EndFrame() override;
    bool KeepsShownFrame() const override { return true; }
    void Invalidate() override { tiles_.InvalidateAll(); }
    bool SavePng(const std::filesystem::path& file) override;
    Color ReadPixel(int x, int y) override;

    // Pixels drawn again in the last frame, and the frames shown so far (statistics).
    int64_t lastFramePixels() const { return lastPixels_; }
    int64_t framesShown() const { return frames_; }

private:
    WindowSurfaceBackend() = default;
    // The window's surface now (a resize makes a new one); false when there is none.
    bool Acquire();
    void Replay(const PixelRect& area);
    void Track(const DrawList& list);

    struct Fill {
        PixelRect rect;
        uint32_t argb;
    };
    // What the frame draws, in order: a fill (index into fills_) or a list.
    struct Step {
        int fill = -1;
        int list = -1;
    };

    SDL_Window* window_ = nullptr;
    SDL_Surface* windowSurface_ = nullptr;
    // Drawn here when the window's format is not 32-bit xRGB, then converted.
    SDL_Surface* canvas_ = nullptr;
    int w_ = 0, h_ = 0;
    SoftwareRasterizer raster_;
    DirtyTiles tiles_;
    uint32_t clear_ = 0xFF000000u;
    std::vector<Fill> fills_;
    // The frame's lists, replayed at its end: the renderer keeps them until then.
    std::vector<const DrawList*> lists_;
    std::vector<Step> steps_;
    int64_t lastPixels_ = 0, frames_ = 0;
};

}  // namespace engine
