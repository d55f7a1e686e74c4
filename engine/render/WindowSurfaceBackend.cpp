/*
 * Records a frame's fills and draw lists, then redraws only the rectangles whose content differs
 * from what the window shows. BeginFrame gets the surface and empties the record; FillRect and
 * Draw append to one ordered step list and hash what they cover into tiles_; EndFrame asks tiles_
 * for the changed rectangles, replays all steps inside each and sends them to the display. Pixels
 * go straight into the window surface, or into canvas_ when its format differs. Callers'
 * coordinates have y going up, while surface rows go down, so each entry point flips y with h_.
 */
#include "engine/render/WindowSurfaceBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTrace.h"
#include "engine/render/SurfaceFile.h"

namespace engine {

namespace {
uint32_t Argb(Color c) {
    return uint32_t(c.A8()) << 24 | uint32_t(c.R8()) << 16 | uint32_t(c.G8()) << 8 | uint32_t(c.B8());
}

// A coordinate as a whole pixel, far-off (or undefined) values held to a range that
// cannot overflow.
int Pixel(float f) {
    // NaN is tested first because clamp passes it through, and converting it to int is undefined.
    // Flooring rather than truncating keeps steps even across zero: -0.5 gives -1, not 0.
    return std::isnan(f) ? 0 : int(std::floor(std::clamp(f, -1.0e6f, 1.0e6f)));
}

// What the rasterizer writes (0xAARRGGBB words) and a surface that holds it as it is.
bool Direct(const SDL_Surface* s) {
    // The alpha mask is not compared, so surfaces with and without alpha both pass. The pitch must
    // be a multiple of 4 because rows are stepped in 32-bit words.
    return s->format->BytesPerPixel == 4 && s->format->Rmask == 0x00FF0000u &&
           s->format->Gmask == 0x0000FF00u && s->format->Bmask == 0x000000FFu && s->pitch % 4 == 0;
}
}  // namespace

std::unique_ptr<WindowSurfaceBackend> WindowSurfaceBackend::ForWindow(SDL_Window* window) {
    // The window's own memory (shared with the display server where it can be), not a
    // texture of a GL renderer behind it, which is what SDL would pick otherwise.
    // SDL settles that once, at the first window surface; the hint is put back after it.
    const char* before = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    // A copy, since the string from SDL_GetHint belongs to SDL and may be freed once the hint is
    // set.
    std::string kept = before ? before : "";
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    std::unique_ptr<WindowSurfaceBackend> b(new WindowSurfaceBackend());
    b->window_ = window;
    b->raster_.SetReleaseSources(true);
    bool ok = b->Acquire();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, before ? kept.c_str() : nullptr);
    if (!ok) {
        Log::Info(std::string("Render: the window has no memory surface: ") + SDL_GetError());
        return nullptr;
    }
    return b;
}

WindowSurfaceBackend::~WindowSurfaceBackend() {
    // Only the canvas is freed; the window surface belongs to SDL.
    if (canvas_) SDL_FreeSurface(canvas_);
}

bool WindowSurfaceBackend::Acquire() {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) return false;
    // The size is compared too, as a remade surface can come back at the same address.
    if (s != windowSurface_ || s->w != w_ || s->h != h_) {
        // A new surface (the window was resized or its surface remade) shows nothing yet.
        windowSurface_ = s;
        w_ = s->w;
        h_ = s->h;
        tiles_.InvalidateAll();
        if (canvas_) SDL_FreeSurface(canvas_);
        canvas_ = nullptr;
        if (!Direct(s)) {
            canvas_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w_), std::max(1, h_), 32,
                                                     SDL_PIXELFORMAT_ARGB8888);
            if (!canvas_) {
                windowSurface_ = nullptr;  // never drawn into in its own format: try again next frame
                return false;
            }
        }
    }
    return true;
}

// The window's size now: a resized window's surface is remade at its next frame, which
// must be laid out for the new size.
int WindowSurfaceBackend::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return w;
}

int WindowSurfaceBackend::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return h;
}

bool WindowSurfaceBackend::BeginFrame(Color clear) {
    if (!Acquire()) return false;
    clear_ = Argb(clear);
    fills_.clear();
    steps_.clear();
    lists_.clear();
    tiles_.Begin(w_, h_);
    // The clear colour is recorded as covering the whole window, so changing it also reaches tiles
    // where nothing else is drawn.
    tiles_.Add({0, 0, w_, h_}, clear_);
    return true;
}

// Edges round to the nearest pixel, and the end column and row are exclusive. With h_ = 100, a
// rectangle spanning y 10 to 30 gives y0 = floor(70.5) = 70 and y1 = floor(90.5) = 90, which is
// rows 70 to 89.
void WindowSurfaceBackend::FillRect(Rect r, Color color) {
    // The same pixels as SDL's fill of the rounded rectangle.
    PixelRect p{Pixel(r.xMin() + 0.5f), Pixel(float(h_) - r.yMax() + 0.5f), Pixel(r.xMax() + 0.5f),
                Pixel(float(h_) - r.yMin() + 0.5f)};
    if (p.x1 <= p.x0 || p.y1 <= p.y0) return;
    Fill f{p, Argb(color)};
    tiles_.Add(p, HashMixBytes(0x51ED27, &f, sizeof f));
    // The index is taken before the push, so it names the fill added on the next line.
    steps_.push_back({int(fills_.size()), -1});
    fills_.push_back(f);
}

void WindowSurfaceBackend::Draw(const DrawList& list) {
    if (list.empty()) return;
    steps_.push_back({-1, int(lists_.size())});
    // Only the pointer is kept. The list is hashed now but drawn in EndFrame, so it must stay
    // alive and unchanged in between.
    lists_.push_back(&list);
    Track(list);
}

void WindowSurfaceBackend::Track(const DrawList& list) {
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    const float h = float(h_);
    for (const DrawCommand& cmd : list.commands()) {
        // The version makes a texture whose content changed count as different even when the
        // geometry is the same.
        uint64_t base[3] = {cmd.texture ? cmd.texture->id() : 0, cmd.texture ? cmd.texture->version() : 0,
                            cmd.texture ? uint64_t(cmd.texture->filterMode) : 0};
        uint64_t commandHash = HashMixBytes(0xC0FFEE, base, sizeof base);
        PixelRect clip{0, 0, w_, h_};
        if (cmd.clipped) {
            commandHash = HashMixBytes(commandHash, &cmd.clip, sizeof cmd.clip);
            // yMax becomes the top row because of the flip. The added 1 keeps the last, partly
            // covered pixel inside the exclusive end: an xMax of 10.4 gives 11, so column 10 is
            // included.
            clip = {Pixel(cmd.clip.xMin()), Pixel(h - cmd.clip.yMax()), Pixel(cmd.clip.xMax()) + 1,
                    Pixel(h - cmd.clip.yMin()) + 1};
        }
        // Held to the index buffer, and leftover indices that make no full triangle are ignored:
        // first 6, count 7 and a buffer of 12 give triangles at 6 and 9.
        const size_t end = std::min<size_t>(idx.size(), size_t(cmd.firstIndex) + cmd.indexCount);
        for (size_t k = cmd.firstIndex; k + 3 <= end; k += 3) {
            uint64_t th = commandHash;
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            bool valid = true;
            for (size_t j = 0; j < 3; ++j) {
                uint32_t i = idx[k + j];
                if (i >= verts.size()) {
                    valid = false;
                    break;
                }
                const DrawVertex& v = verts[i];
                th = HashMixBytes(th, &v, sizeof v);
                x0 = std::min(x0, v.position.x);
                x1 = std::max(x1, v.position.x);
                y0 = std::min(y0, h - v.position.y);
                y1 = std::max(y1, h - v.position.y);
            }
            // std::min and std::max keep their old value when given NaN here, so a triangle with
            // no usable x or y still has its bounds inverted and is skipped.
            if (!valid || !(x1 >= x0) || !(y1 >= y0)) continue;
            // Every pixel whose centre the triangle may cover, with a pixel to spare.
            PixelRect box{Pixel(x0) - 1, Pixel(y0) - 1, Pixel(x1) + 2, Pixel(y1) + 2};
            // A triangle outside the clip leaves an empty or inverted box, which is passed to
            // tiles_.Add as it is.
            box.x0 = std::max(box.x0, clip.x0);
            box.y0 = std::max(box.y0, clip.y0);
            box.x1 = std::min(box.x1, clip.x1);
            box.y1 = std::min(box.y1, clip.y1);
            tiles_.Add(box, th);
        }
    }
}

void WindowSurfaceBackend::Replay(const PixelRect& area) {
    SDL_Surface* target = canvas_ ? canvas_ : windowSurface_;
    auto* pixels = static_cast<uint32_t*>(target->pixels);
    const int pitch = target->pitch / 4;
    auto fill = [&](PixelRect r, uint32_t argb) {
        r.x0 = std::max(r.x0, area.x0);
        r.y0 = std::max(r.y0, area.y0);
        r.x1 = std::min(r.x1, area.x1);
        r.y1 = std::min(r.y1, area.y1);
        for (int y = r.y0; y < r.y1; ++y)
            std::fill_n(pixels + size_t(y) * size_t(pitch) + r.x0, std::max(0, r.x1 - r.x0), argb);
    };
    // The target still holds earlier pixels, so the area is cleared before the steps are drawn
    // over it in their recorded order.
    fill(area, clear_);
    const int limit[4] = {area.x0, area.y0, area.x1, area.y1};
    for (const Step& s : steps_) {
        if (s.fill >= 0)
            fill(fills_[size_t(s.fill)].rect, fills_[size_t(s.fill)].argb);
        else
            raster_.Draw(*lists_[size_t(s.list)], pixels, w_, h_, pitch, limit);
    }
}

void WindowSurfaceBackend::EndFrame() {
    StartupTrace::Scope trace("present");
    const std::vector<PixelRect>& dirty = tiles_.Finish();
    lastPixels_ = tiles_.dirtyPixels();
    ++frames_;
    if (!dirty.empty()) {
        SDL_Surface* target = canvas_ ? canvas_ : windowSurface_;
        if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
        for (const PixelRect& r : dirty) Replay(r);
        // Unlocked before the blit below, as SDL does not allow blitting a locked surface.
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        std::vector<SDL_Rect> rects;
        rects.reserve(dirty.size());
        for (const PixelRect& r : dirty) rects.push_back({r.x0, r.y0, r.width(), r.height()});
        if (canvas_)
            for (SDL_Rect& r : rects) {
                // SDL writes the clipped result back into the destination rectangle, so it gets a
                // copy and rects stays intact for the update call.
                SDL_Rect to = r;
                SDL_BlitSurface(canvas_, &r, windowSurface_, &to);
            }
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
    }
    lists_.clear();  // the renderer's lists are its own again
}

bool WindowSurfaceBackend::SavePng(const std::filesystem::path& file) {
    SDL_Surface* source = canvas_ ? canvas_ : windowSurface_;
    if (!source) return false;
    // Wraps the existing pixels without copying them, so freeing shot leaves the source untouched.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(source->pixels, source->w, source->h, 32,
                                                           source->pitch, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    const bool ok = SaveSurface(shot, file);
    SDL_FreeSurface(shot);
    return ok;
}

Color WindowSurfaceBackend::ReadPixel(int x, int y) {
    SDL_Surface* source = canvas_ ? canvas_ : windowSurface_;
    if (!source || x < 0 || y < 0 || x >= w_ || y >= h_) return Color::clear();
    // Row 0 is the bottom one for callers: with h_ = 100, y = 0 reads surface row 99.
    uint32_t v = static_cast<const uint32_t*>(
        source->pixels)[size_t(h_ - 1 - y) * size_t(source->pitch / 4) + size_t(x)];
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f,
            ((v >> 24) & 255) / 255.0f};
}

}  // namespace engine
