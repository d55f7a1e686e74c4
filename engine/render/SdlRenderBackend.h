#pragma once
// Draws through an SDL_Renderer: the window's (hardware accelerated when it can be) or a
// software renderer on a memory surface (offscreen frames and screenshots, no display
// needed). Device textures are made from Texture pixels on first use and dropped once
// the texture is gone.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/SoftwareRasterizer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class SdlRenderBackend : public RenderBackend {
public:
    // A renderer for a window; null (with an error logged) when none can be made.
    static std::unique_ptr<SdlRenderBackend> ForWindow(SDL_Window* window, bool vsync);
    // A software renderer drawing into memory; null when the surface cannot be made.
    // Triangles go through the engine's own rasterizer unless `sdlTriangles` asks for
    // SDL's (slower, nearest-neighbour) blitters.
    static std::unique_ptr<SdlRenderBackend> Offscreen(int width, int height, bool sdlTriangles = false);
    ~SdlRenderBackend() override;

    int width() const override;
    int height() const override;
    bool BeginFrame(Color clear) override;
    void FillRect(Rect screenRect, Color color) override;
    void Draw(const DrawList& list) override;
    void EndFrame() override;
    // A window shows its last frame until the next present; an offscreen surface is read.
    bool KeepsShownFrame() const override { return surface_ == nullptr; }
    bool SavePng(const std::filesystem::path& file) override;
    Color ReadPixel(int x, int y) override;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    bool isSoftware() const { return surface_ != nullptr; }
    // Drawn by SoftwareRasterizer (offscreen, unless SDL's triangles were asked for).
    bool ownRasterizer() const { return surface_ != nullptr && !sdlTriangles_; }
    // Device textures made so far (uploads), for statistics.
    uint64_t uploadCount() const { return uploads_; }
    const std::string& rendererName() const { return name_; }

private:
    SdlRenderBackend() = default;
    SDL_Texture* DeviceTexture(const std::shared_ptr<const Texture>& texture);
    void PurgeTextures();

    struct DeviceEntry {
        std::weak_ptr<const Texture> source;
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        int width = 0, height = 0;
        bool opaque = false;
    };

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen only
    bool sdlTriangles_ = false;
    SoftwareRasterizer raster_;
    SDL_Window* window_ = nullptr;
    std::string name_;
    std::unordered_map<uint64_t, DeviceEntry> textures_;
    std::vector<float> xy_;
    std::vector<uint32_t> colors_;
    std::vector<float> uv_;
    std::vector<int> indices_;
    // The art's own byte order (R, G, B, A) is uploaded as it is where the device takes it:
    // a GPU renderer swizzles for free; SDL's software one blits fastest from its surface's.
    bool rgbaTextures_ = false;
    std::vector<uint32_t> staging_;
    uint64_t uploads_ = 0;
    int frame_ = 0;
};

}  // namespace engine
