#pragma once
#include "engine/render/RenderBackend.h"

namespace engine {

// Draws nothing; its size is the screen's. Screenshots of headless runs are drawn
// offscreen by the renderer instead.
class HeadlessRenderBackend : public RenderBackend {
public:
    int width() const override;
    int height() const override;
    bool BeginFrame(Color) override { return false; }
    void FillRect(Rect, Color) override {}
    void Draw(const DrawList&) override {}
    void EndFrame() override {}
    bool SavePng(const std::filesystem::path& file) override;
    Color ReadPixel(int, int) override { return Color::clear(); }
};

}  // namespace engine
