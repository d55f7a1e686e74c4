/*
 * Draws an SVG document into an RGBA texture and wraps it as a sprite whose pivot and density come
 * from attributes on the root element. Drawing goes through librsvg and Cairo, then a pass that
 * undoes Cairo's premultiplied alpha. Load goes through the disk cache when a folder is set, and
 * the cache calls RasterizeTexture back on a miss; both routes end in SpriteOf, so cached and
 * fresh art get the same settings.
 */
#include "engine/render/SvgRasterizer.h"

#include "engine/core/EngineServices.h"

#ifndef __EMSCRIPTEN__
#include <librsvg/rsvg.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/SvgArtCache.h"

namespace engine {

namespace {
// A setting held for callers: the drawing methods below take their scale as an argument and do not
// read this one.
struct RasterScale {
    float scale = 1.0f;
};
// Keeps a mistyped document size from asking for gigabytes.
constexpr int kMaxSide = 4096;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The value of attribute `name` of the root <svg> element; empty when it has none.
std::string RootAttribute(std::string_view svg, const char* name) {
    // A plain text search rather than an XML parse, limited to the first "<svg" tag.
    size_t start = svg.find("<svg");
    if (start == std::string_view::npos) return {};
    size_t end = svg.find('>', start);
    std::string_view tag = svg.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    const size_t len = std::strlen(name);
    // Goes on to the next match when one turns out to be part of another name: "width" inside
    // "stroke-width" follows a hyphen, and "data-pivot" inside "data-pivot-x" has no equals sign
    // after it.
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // A whole attribute name: not the tail of a longer one.
        if (at == 0 || !(IsSpace(tag[at - 1]))) continue;
        size_t i = at + len;
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        char quote = tag[i];
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        size_t close = tag.find(quote, i + 1);
        if (close == std::string_view::npos) return {};
        return std::string(tag.substr(i + 1, close - i - 1));
    }
    return {};
}

#ifndef __EMSCRIPTEN__
// Drops the handle's reference on every way out of RasterizeTexture, the failures included.
struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
#endif
}  // namespace

void SvgRasterizer::SetRasterScale(float scale) {
    EngineServices::Current().Get<RasterScale>().scale = scale > 0 ? scale : 1.0f;
}
float SvgRasterizer::rasterScale() { return EngineServices::Current().Get<RasterScale>().scale; }

std::shared_ptr<Texture> SvgRasterizer::RasterizeTexture(std::string_view svg, float scale, std::string* error) {
    // Callers may pass no error string, so the reason is stored only when there is somewhere to
    // put it.
    auto fail = [&](std::string why) -> std::shared_ptr<Texture> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (svg.empty()) return fail("the document is empty");
#ifdef __EMSCRIPTEN__
    // The browser build has no SVG renderer: its art is all baked by the native build.
    (void)scale;
    return fail("this art was not baked at scale " + std::to_string(scale));
#else
    GError* err = nullptr;
    std::unique_ptr<RsvgHandle, HandleDeleter> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), gsize(svg.size()), &err));
    if (!handle) {
        std::string why = err && err->message ? err->message : "not an SVG document";
        if (err) g_error_free(err);
        return fail(why);
    }
    // Fixes how physical units become pixels: at 96 dots per inch, a width of 1in is 96 pixels.
    rsvg_handle_set_dpi(handle.get(), 96.0);
    gdouble w = 0, h = 0;
    // Fails when the size cannot be given in pixels, as with percentages; the viewBox then
    // supplies it, one unit to a pixel.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h)) {
        gboolean hasViewBox = FALSE;
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle.get(), nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
        if (hasViewBox) {
            w = viewBox.width;
            h = viewBox.height;
        }
    }
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(w > 0) || !(h > 0)) return fail("the document has no size (width/height or viewBox)");
    scale = scale > 0 ? scale : 1.0f;
    // Rounded up so that a fractional edge keeps its pixel: 10.2 at scale 1.5 is 15.3 and gets 16.
    int pw = int(std::ceil(w * scale)), ph = int(std::ceil(h * scale));
    if (pw > kMaxSide || ph > kMaxSide) {
        // The longer side sets the factor, which keeps the proportions: 8192x2048 gives 0.5 and
        // becomes 4096x1024. The sizes are then cut rather than rounded up to stay within the
        // limit, and a very thin side keeps at least one pixel.
        float fit = float(kMaxSide) / float(std::max(pw, ph));
        Log::Warning("Render: SVG of " + std::to_string(pw) + "x" + std::to_string(ph) + " pixels scaled down to fit " +
                     std::to_string(kMaxSide));
        scale *= fit;
        pw = std::max(1, int(w * scale));
        ph = std::max(1, int(h * scale));
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    // Cairo reports failure through the status of a surface object, not a null pointer, so the
    // surface is destroyed here too.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return fail("cannot allocate the image");
    }
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, double(pw), double(ph)};
    gboolean drawn = rsvg_handle_render_document(handle.get(), cr, &viewport, &err);
    cairo_destroy(cr);
    if (!drawn) {
        std::string why = err && err->message ? err->message : "cannot draw the document";
        if (err) g_error_free(err);
        cairo_surface_destroy(surface);
        return fail(why);
    }
    // Pending drawing must be finished before the memory is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows may be padded, so the source steps by the stride, in bytes, while the output is packed
    // at four bytes a pixel.
    int stride = cairo_image_surface_get_stride(surface);
    std::vector<uint8_t> rgba(size_t(pw) * size_t(ph) * 4);
    for (int y = 0; y < ph; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        uint8_t* out = &rgba[size_t(y) * size_t(pw) * 4];
        for (int x = 0; x < pw; ++x) {
            // Cairo keeps premultiplied 0xAARRGGBB words; textures are straight RGBA bytes.
            uint32_t v = row[x];
            uint32_t a = v >> 24;
            uint8_t* p = out + size_t(x) * 4;
            // Also keeps the divisions below from dividing by zero.
            if (a == 0) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            // Divides the alpha back out, with a / 2 added to round to nearest: red 64 at alpha
            // 128 gives (16320 + 64) / 128 = 128. The minimum stops a channel larger than its
            // alpha from wrapping around in eight bits.
            p[0] = uint8_t(std::min<uint32_t>(255, (((v >> 16) & 255) * 255 + a / 2) / a));
            p[1] = uint8_t(std::min<uint32_t>(255, (((v >> 8) & 255) * 255 + a / 2) / a));
            p[2] = uint8_t(std::min<uint32_t>(255, ((v & 255) * 255 + a / 2) / a));
            p[3] = uint8_t(a);
        }
    }
    cairo_surface_destroy(surface);
    return std::make_shared<Texture>(pw, ph, std::move(rgba));
#endif
}

// The texture must not be null; both callers check first.
std::shared_ptr<Sprite> SvgRasterizer::SpriteOf(std::shared_ptr<Texture> texture, std::string_view svg,
                                                const std::string& name, float scale) {
    texture->name = name;
    float ppu = 100.0f;
    if (std::string v = RootAttribute(svg, "data-pixels-per-unit"); !v.empty()) {
        // Text that is not a number parses as 0 and leaves the default in place.
        float parsed = std::strtof(v.c_str(), nullptr);
        if (parsed > 0) ppu = parsed;
    }
    Vector2 pivot(0.5f, 0.5f);
    if (std::string v = RootAttribute(svg, "data-pivot"); !v.empty()) {
        char* end = nullptr;
        // The first call leaves end just past its number and the second goes on from there,
        // skipping blanks: "0.5 0.25" gives x 0.5 and y 0.25.
        float px = std::strtof(v.c_str(), &end);
        float py = std::strtof(end, nullptr);
        pivot = Vector2(px, py);
    }
    // The density grows with the raster scale so that the world size stays put: 100 pixels per
    // unit at scale 2 become 200. The empty rect selects the whole texture.
    auto sprite = Sprite::Create(std::move(texture), Rect(), pivot, ppu * (scale > 0 ? scale : 1.0f));
    sprite->name = name;
    return sprite;
}

std::shared_ptr<Sprite> SvgRasterizer::Rasterize(std::string_view svg, const std::string& name, float scale,
                                                 std::string* error) {
    auto texture = RasterizeTexture(svg, scale, error);
    if (!texture) return nullptr;
    return SpriteOf(std::move(texture), svg, name, scale);
}

std::shared_ptr<Sprite> SvgRasterizer::Load(std::string_view svg, const std::string& name, float scale,
                                            std::string* error) {
    std::filesystem::path cache = SvgArtCache::directory(), shipped = SvgArtCache::shippedDirectory();
    // Either folder alone is enough to use the cache; with neither, the document is drawn directly
    // and nothing is stored.
    if (cache.empty() && shipped.empty()) return Rasterize(svg, name, scale, error);
    auto texture = SvgArtCache::Load(cache, svg, scale, error, shipped);
    if (!texture) return nullptr;
    return SpriteOf(std::move(texture), svg, name, scale);
}

}  // namespace engine
