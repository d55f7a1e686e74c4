/*
 * Draws a frame's fills and triangle lists through an SDL renderer and reads pixels back for
 * screenshots and tests. A frame runs from BeginFrame through FillRect and Draw to EndFrame, which
 * presents it. Draw either lets the engine's rasterizer write straight into the offscreen surface
 * or turns the list into SDL geometry, taking device textures from a map keyed by texture id. The
 * engine counts y from the bottom and SDL from the top, so positions and clip boxes are flipped
 * against the current height on the way in.
 */
#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/StartupTrace.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/SurfaceFile.h"

namespace engine {

namespace {
SDL_Color ToSdl(Color c) { return SDL_Color{c.R8(), c.G8(), c.B8(), c.A8()}; }
}  // namespace

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::ForWindow(SDL_Window* window, bool vsync) {
    // Drivers without a display have no GPU either; probing GL drivers there only costs
    // time (and leaks inside them).
    const char* driver = SDL_GetCurrentVideoDriver();
    // A null driver name counts as not headless, so the accelerated attempt is still made.
    bool headlessDriver = driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = headlessDriver ? nullptr : SDL_CreateRenderer(window, -1, flags);
    // Reached both by headless drivers and when no accelerated renderer could be made. Vsync is
    // not asked for here.
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        Log::Error(std::string("Render: cannot create a renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    b->renderer_ = r;
    b->window_ = window;
    SDL_RendererInfo info;
    // If the query fails, the name stays empty and rgbaTextures_ stays false, so textures go up as
    // ARGB through the staging buffer.
    if (SDL_GetRendererInfo(r, &info) == 0) {
        b->name_ = info.name ? info.name : "";
        if (!(info.flags & SDL_RENDERER_SOFTWARE))
            for (Uint32 i = 0; i < info.num_texture_formats; ++i)
                if (info.texture_formats[i] == SDL_PIXELFORMAT_ABGR8888) b->rgbaTextures_ = true;
    }
    return b;
}

// Sizes below 1 are raised to 1, so 0 x 0 still gives a 1 x 1 surface. SDL's software renderer
// draws into the surface without owning it, which is why the surface is freed here on failure and
// by the destructor otherwise.
std::unique_ptr<SdlRenderBackend> SdlRenderBackend::Offscreen(int width, int height, bool sdlTriangles) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Log::Error(std::string("Render: cannot create an offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        Log::Error(std::string("Render: cannot create a software renderer: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    b->renderer_ = r;
    b->surface_ = s;
    b->sdlTriangles_ = sdlTriangles;
    b->name_ = "software";
    return b;
}

// The order matters: textures belong to the renderer, and the renderer draws into the surface. The
// window is not destroyed here; it stays with whoever passed it in.
SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [id, e] : textures_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    textures_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int SdlRenderBackend::width() const {
    if (surface_) return surface_->w;
    int w = 0, h = 0;
    // Asked afresh on each call, so a resized window is followed. The answer is in output pixels,
    // and stays 0 if the query fails.
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderBackend::height() const {
    if (surface_) return surface_->h;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

bool SdlRenderBackend::BeginFrame(Color clear) {
    // The clip is renderer state that outlives a frame, so it is reset before anything is drawn.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.R8(), clear.G8(), clear.B8(), clear.A8());
    SDL_RenderClear(renderer_);
    return true;
}

// Rounds the edges, not the size, so rectangles that share an edge meet without a gap or overlap:
// x from 0 to 10.5 and from 10.5 to 20 become 0 to 11 and 11 to 20. The top edge comes from yMax:
// at height 100, y from 10 to 30 fills rows 70 to 89.
void SdlRenderBackend::FillRect(Rect r, Color color) {
    int h = height();
    SDL_Rect rect{int(std::lround(r.xMin())), int(std::lround(float(h) - r.yMax())), 0, 0};
    rect.w = int(std::lround(r.xMax())) - rect.x;
    rect.h = int(std::lround(float(h) - r.yMin())) - rect.y;
    if (rect.w <= 0 || rect.h <= 0) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // With blending off, a translucent colour replaces what is there, alpha included, instead of
    // mixing with it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.R8(), color.G8(), color.B8(), color.A8());
    SDL_RenderFillRect(renderer_, &rect);
}

// Returns the device copy if its version still matches; otherwise makes or refreshes it from the
// texture's pixels. Null means SDL could not create one, and the caller must skip the draw.
SDL_Texture* SdlRenderBackend::DeviceTexture(const std::shared_ptr<const Texture>& texture) {
    auto it = textures_.find(texture->id());
    if (it != textures_.end() && it->second.version == texture->version() && it->second.texture) return it->second.texture;
    DeviceEntry& e = textures_[texture->id()];
    // A weak reference, so this cache does not keep a texture alive; PurgeTextures looks at it to
    // see when the device copy can go.
    e.source = texture;
    // An SDL texture's size is fixed when it is made. A new version of the same size is uploaded
    // into the existing one.
    if (e.texture && (e.width != texture->width() || e.height != texture->height())) {
        SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
    if (!e.texture) {
        // ABGR8888 is R, G, B, A in memory, the texture's own order; otherwise the surface's
        // format: blits between equal 8888 formats take SDL's fast paths.
        e.texture = SDL_CreateTexture(renderer_, rgbaTextures_ ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STATIC, texture->width(), texture->height());
        if (!e.texture) {
            Log::Error(std::string("Render: cannot create a texture: ") + SDL_GetError());
            // Dropping the entry leaves nothing half made, so the next draw tries again.
            textures_.erase(texture->id());
            return nullptr;
        }
        e.width = texture->width();
        e.height = texture->height();
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureScaleMode(e.texture,
                            texture->filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    const auto& px = texture->pixels();
    const size_t count = px.size() / 4;
    // ANDing the alphas leaves 255 only if each pixel has 255; a single 254 makes it 254. It has
    // to be worked out before the pixels are released below.
    uint8_t alphaAll = 255;
    if (rgbaTextures_) {
        for (size_t i = 0; i < count; ++i) alphaAll &= px[i * 4 + 3];
        SDL_UpdateTexture(e.texture, nullptr, px.data(), texture->width() * 4);
    } else {
        staging_.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = &px[i * 4];
            // Packs R, G, B, A bytes into 0xAARRGGBB: 16, 32, 48, 255 becomes 0xFF102030.
            staging_[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            alphaAll &= p[3];
        }
        SDL_UpdateTexture(e.texture, nullptr, staging_.data(), texture->width() * 4);
    }
    e.opaque = alphaAll == 255;
    // The device keeps its own copy; art that can be read again needs no second one.
    texture->ReleasePixels();
    // A screen-sized staging buffer is not kept for the small uploads of text.
    if (staging_.size() > (size_t(1) << 18)) std::vector<uint32_t>().swap(staging_);
    e.version = texture->version();
    ++uploads_;
    return e.texture;
}

void SdlRenderBackend::Draw(const DrawList& list) {
    if (list.empty()) return;
    StartupTrace::Scope trace("draw");
    // This path writes the surface's memory itself and uses none of the device textures.
    if (ownRasterizer()) {
        // Clears and fills queued in SDL land before the triangles.
        SDL_RenderFlush(renderer_);
        SDL_LockSurface(surface_);
        // SDL gives the pitch in bytes, the rasterizer wants it in 32-bit words.
        raster_.Draw(list, static_cast<uint32_t*>(surface_->pixels), surface_->w, surface_->h,
                                 surface_->pitch / 4);
        SDL_UnlockSurface(surface_);
        return;
    }
    const auto& verts = list.vertices();
    const float h = float(height());
    // These buffers are members so that their memory is reused from one call to the next.
    xy_.resize(verts.size() * 2);
    uv_.resize(verts.size() * 2);
    colors_.resize(verts.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        xy_[i * 2] = verts[i].position.x;
        xy_[i * 2 + 1] = h - verts[i].position.y;
        uv_[i * 2] = verts[i].uv.x;
        uv_[i * 2 + 1] = verts[i].uv.y;
        SDL_Color c = ToSdl(verts[i].color);
        // Keeps the four colour bytes in SDL_Color's own layout, because the array is handed to
        // SDL as SDL_Color below.
        std::memcpy(&colors_[i], &c, sizeof c);
    }
    const auto& idx = list.indices();
    // Copied to int to match the index size passed to SDL_RenderGeometryRaw.
    indices_.assign(idx.begin(), idx.end());
    bool clipSet = false;
    for (const DrawCommand& cmd : list.commands()) {
        if (cmd.indexCount == 0) continue;
        if (cmd.clipped) {
            // Rounds outwards, so partly covered pixels stay visible: x from 10.2 to 20.5 gives 10
            // to 21, a width of 11.
            SDL_Rect r{int(std::floor(cmd.clip.xMin())), int(std::floor(h - cmd.clip.yMax())), 0, 0};
            r.w = int(std::ceil(cmd.clip.xMax())) - r.x;
            r.h = int(std::ceil(h - cmd.clip.yMin())) - r.y;
            // Nothing can show through an empty clip. An earlier clip stays set, and clipSet still
            // says so for the next command.
            if (r.w <= 0 || r.h <= 0) continue;
            SDL_RenderSetClipRect(renderer_, &r);
            clipSet = true;
        } else if (clipSet) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipSet = false;
        }
        SDL_Texture* tex = cmd.texture ? DeviceTexture(cmd.texture) : nullptr;
        // A texture that could not be made drops the command; drawing on would show plain coloured
        // triangles. A command without a texture is meant to be drawn that way.
        if (cmd.texture && !tex) continue;
        if (!tex) {
            // SDL takes the blend mode from the renderer for untextured geometry and from the
            // texture otherwise.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        } else {
            // Opaque pictures drawn without a fade are copied, not blended (much cheaper in software).
            bool opaque = textures_[cmd.texture->id()].opaque;
            // Stops at the first vertex with alpha below 255. The mode is chosen per command,
            // since the same texture may be drawn both faded and unfaded.
            for (uint32_t k = cmd.firstIndex; opaque && k < cmd.firstIndex + cmd.indexCount; ++k)
                opaque = verts[size_t(idx[k])].color.A8() == 255;
            SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        }
        // Indices count from the start of the list's vertices, so the whole vertex arrays are
        // passed and only the index pointer moves to this command.
        SDL_RenderGeometryRaw(renderer_, tex, xy_.data(), int(sizeof(float) * 2),
                              reinterpret_cast<const SDL_Color*>(colors_.data()), int(sizeof(uint32_t)), uv_.data(),
                              int(sizeof(float) * 2), int(verts.size()), indices_.data() + cmd.firstIndex,
                              int(cmd.indexCount), int(sizeof(int)));
    }
    // Keeps the last command's clip from cutting whatever is drawn next.
    if (clipSet) SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderBackend::EndFrame() {
    StartupTrace::Scope trace("present");
    SDL_RenderPresent(renderer_);
    if (++frame_ % 60 == 0) PurgeTextures();
}

// Destroys device copies whose texture has no owner left. erase returns the next entry, so the
// iterator advances only when one is kept.
void SdlRenderBackend::PurgeTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// An offscreen surface is saved directly; a window's frame is first copied into a temporary
// surface, and `owned` marks that one to be freed.
bool SdlRenderBackend::SavePng(const std::filesystem::path& file) {
    SDL_Surface* shot = surface_;
    bool owned = false;
    if (!shot) {
        // A window: read the frame back (valid until the next clear).
        int w = width(), h = height();
        shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!shot) return false;
        owned = true;
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
            Log::Error(std::string("Render: cannot read the frame back: ") + SDL_GetError());
            SDL_FreeSurface(shot);
            return false;
        }
    }
    const bool ok = SaveSurface(shot, file);
    if (owned) SDL_FreeSurface(shot);
    return ok;
}

// Takes y from the bottom: at height 100, y 0 reads row 99. Positions outside the target, and
// failed reads, give the clear colour.
Color SdlRenderBackend::ReadPixel(int x, int y) {
    int w = width(), h = height();
    if (x < 0 || y < 0 || x >= w || y >= h) return Color::clear();
    int row = h - 1 - y;
    Uint32 value = 0;
    if (surface_) {
        // Steps by the pitch, not the width, since rows may be padded.
        value = static_cast<const Uint32*>(surface_->pixels)[size_t(row) * size_t(surface_->pitch / 4) + size_t(x)];
    } else {
        SDL_Rect r{x, row, 1, 1};
        if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &value, 4) != 0) return Color::clear();
    }
    return {((value >> 16) & 255) / 255.0f, ((value >> 8) & 255) / 255.0f, (value & 255) / 255.0f,
            ((value >> 24) & 255) / 255.0f};
}

}  // namespace engine
