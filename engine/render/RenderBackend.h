#pragma once
// What draws a frame: the window's SDL renderer, a software surface for screenshots, or
// nothing at all (headless).
#include <filesystem>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/DrawList.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Size of the drawing surface in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    Vector2 size() const { return Vector2(float(width()), float(height())); }

    // Starts a frame cleared to `clear`; false when this back end draws nothing (then
    // the renderer skips collecting the frame).
    virtual bool BeginFrame(Color clear) = 0;
    // Fills a screen rectangle (pixels, origin bottom-left) with a colour, no blending:
    // camera backgrounds.
    virtual void FillRect(Rect screenRect, Color color) = 0;
    // The list stays alive and unchanged until EndFrame (a back end may replay it there).
    virtual void Draw(const DrawList& list) = 0;
    // Ends the frame (shows it in a window).
    virtual void EndFrame() = 0;
    // Whether the surface goes on showing the last frame when no new one is drawn (a
    // window): the renderer then skips frames that would look the same.
    virtual bool KeepsShownFrame() const { return false; }
    // The shown frame was lost (the window was uncovered or remade): draw the next one whole.
    virtual void Invalidate() {}

    // Writes the last drawn frame as PNG; false (with an error logged) when it cannot.
    virtual bool SavePng(const std::filesystem::path& file) = 0;
    // The colour of a pixel of the last drawn frame (origin bottom-left); clear when the
    // back end keeps no pixels.
    virtual Color ReadPixel(int x, int y) = 0;
};

}  // namespace engine
