/*
 * Fills textured, tinted triangles on the CPU into 32-bit ARGB memory. Draw turns each command's
 * clip and vertices into pixels with y down, takes a premultiplied copy of the texture from the
 * cache through Entry, picks a reduced size of it with LevelOf, and hands each triangle to
 * Triangle. That walks the covered rows, samples, tints and blends pixel by pixel. The cache lives
 * across draws, and entries whose texture has died are swept out on each 64th draw.
 */
#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Selects two channels with eight free bits above each, so one multiplication by up to 256 serves
// both without one spilling into the other.
constexpr uint32_t kRB = 0x00FF00FFu;

// a + (b - a) * t / 256 on all four channels, two at a time.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t t) {
    // The weight t runs from 0 to 256. Between 0 and 255 at t = 128 a channel gives 32640 >> 8 =
    // 127. Alpha and green are moved down before multiplying, so their products already lie in the
    // right bytes and need no shift back.
    uint32_t rb = ((a & kRB) * (256 - t) + (b & kRB) * t) >> 8;
    uint32_t ag = ((a >> 8) & kRB) * (256 - t) + ((b >> 8) & kRB) * t;
    return (rb & kRB) | (ag & ~kRB);
}

// Every channel times f / 256.
inline uint32_t Scale(uint32_t c, uint32_t f) {
    return ((((c & kRB) * f) >> 8) & kRB) | ((((c >> 8) & kRB) * f) & ~kRB);
}

// Premultiplied source over the target.
inline uint32_t Over(uint32_t src, uint32_t dst) {
    uint32_t sa = src >> 24;
    if (sa == 255) return src;
    // Zero alpha alone is not enough to skip: a premultiplied colour with alpha 0 still adds light
    // to the target.
    if (sa == 0 && (src & 0xFFFFFFu) == 0) return dst;
    // Stretches the target's weight from 0..255 to 0..256: alpha 1 leaves 255, alpha 128 leaves
    // 127, alpha 254 leaves 1. As long as no source channel exceeds its alpha, the sum stays
    // within a byte and the addition cannot carry into the next channel.
    return src + Scale(dst, 256 - sa - (sa > 127 ? 1 : 0));
}

// A corner in target pixels with y down; u and v are fractions of the texture, and colours are 0
// to 1 and not premultiplied.
struct Vtx {
    float x, y, u, v;
    float r, g, b, a;
};

struct Tex {
    const uint32_t* texels = nullptr;
    int w = 1, h = 1;
    bool bilinear = true;
};

// The source colour times the vertex colour, in premultiplied form.
struct Tint {
    bool identity = true;
    uint32_t rgbScale[3] = {256, 256, 256};  // colour times alpha
    uint32_t alphaScale = 256;

    void Set(float r, float g, float b, float a) {
        identity = r >= 1 && g >= 1 && b >= 1 && a >= 1;
        // 256 stands for unchanged, so alpha 0.5 gives 128. The colour factors include alpha
        // because texels are premultiplied: fading one must darken its colour as much as its
        // alpha.
        rgbScale[0] = uint32_t(std::clamp(r * a, 0.0f, 1.0f) * 256.0f + 0.5f);
        rgbScale[1] = uint32_t(std::clamp(g * a, 0.0f, 1.0f) * 256.0f + 0.5f);
        rgbScale[2] = uint32_t(std::clamp(b * a, 0.0f, 1.0f) * 256.0f + 0.5f);
        alphaScale = uint32_t(std::clamp(a, 0.0f, 1.0f) * 256.0f + 0.5f);
    }
    uint32_t Apply(uint32_t c) const {
        if (identity) return c;
        uint32_t a = ((c >> 24) * alphaScale) >> 8, r = (((c >> 16) & 255) * rgbScale[0]) >> 8;
        uint32_t g = (((c >> 8) & 255) * rgbScale[1]) >> 8, b = ((c & 255) * rgbScale[2]) >> 8;
        return a << 24 | r << 16 | g << 8 | b;
    }
};

// Fills one triangle (pixel space, y down) with the top-left rule, so the two halves of
// a quad meet without gaps or doubly blended pixels.
void Triangle(Vtx a, Vtx b, Vtx c, const Tex* tex, uint32_t* pixels, int pitch, int cx0, int cy0, int cx1, int cy1) {
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // The area is twice the triangle's and signed. Near zero there is nothing to fill, and the
    // slopes below divide by it.
    if (std::fabs(area) < 1e-8f) return;
    if (area < 0) {
        // Swapping two corners turns the triangle to the one winding for which the inside is
        // positive at all three edges.
        std::swap(b, c);
        area = -area;
    }
    // Inside is where e(x, y) = A x + B y + C >= 0 for every edge P -> Q.
    struct Edge {
        float A, B, C;
        bool topLeft;
    };
    auto edge = [](const Vtx& p, const Vtx& q) {
        Edge e;
        e.A = -(q.y - p.y);
        e.B = q.x - p.x;
        e.C = -(e.A * p.x + e.B * p.y);
        // With y down and this winding, top edges run right and left edges run up.
        e.topLeft = (p.y == q.y && q.x > p.x) || q.y < p.y;
        return e;
    };
    const Edge edges[3] = {edge(a, b), edge(b, c), edge(c, a)};

    // Finds how much a corner value changes per pixel in x and y. For corners (0,0), (10,0),
    // (0,10) with values 0, 1, 0 the area is 100, so dx is 10 / 100 = 0.1 and dy is 0.
    auto plane = [&](float va, float vb, float vc, float& dx, float& dy) {
        dx = ((vb - va) * (c.y - a.y) - (vc - va) * (b.y - a.y)) / area;
        dy = ((vc - va) * (b.x - a.x) - (vb - va) * (c.x - a.x)) / area;
    };
    float dudx, dudy, dvdx, dvdy;
    plane(a.u, b.u, c.u, dudx, dudy);
    plane(a.v, b.v, c.v, dvdx, dvdy);
    // With the same colour at all corners the tint is set once, before the rows, instead of at
    // each pixel.
    const bool flat = a.r == b.r && a.r == c.r && a.g == b.g && a.g == c.g && a.b == b.b && a.b == c.b &&
                      a.a == b.a && a.a == c.a;
    float drdx = 0, drdy = 0, dgdx = 0, dgdy = 0, dbdx = 0, dbdy = 0, dadx = 0, dady = 0;
    if (!flat) {
        plane(a.r, b.r, c.r, drdx, drdy);
        plane(a.g, b.g, c.g, dgdx, dgdy);
        plane(a.b, b.b, c.b, dbdx, dbdy);
        plane(a.a, b.a, c.a, dadx, dady);
    }
    Tint tint;
    tint.Set(a.r, a.g, a.b, a.a);
    const uint32_t solid = uint32_t(255) << 24 | 255u << 16 | 255u << 8 | 255u;

    // Texture coordinates in 16.16 texels; bilinear samples centre on texels.
    const float tw = tex ? float(tex->w) : 1.0f, th = tex ? float(tex->h) : 1.0f;
    const float half = tex && tex->bilinear ? 0.5f : 0.0f;
    const int64_t maxU = tex ? (int64_t(tex->w - 1) << 16) : 0, maxV = tex ? (int64_t(tex->h - 1) << 16) : 0;
    const int32_t stepU = int32_t(dudx * tw * 65536.0f), stepV = int32_t(dvdx * th * 65536.0f);

    int y0 = std::max(cy0, int(std::floor(std::min({a.y, b.y, c.y}))));
    int y1 = std::min(cy1, int(std::ceil(std::max({a.y, b.y, c.y}))));
    float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    for (int py = y0; py < y1; ++py) {
        const float yc = float(py) + 0.5f;
        // The row's span starts wider than the triangle, and each sloping edge then pulls in its
        // left or right end.
        float lo = minX - 1, hi = maxX + 1;
        bool empty = false;
        for (const Edge& e : edges) {
            float rest = e.B * yc + e.C;
            // A horizontal edge gives no x bound: it takes or rejects the row as a whole.
            if (e.A == 0) {
                if (rest < 0 || (rest == 0 && !e.topLeft)) empty = true;
                continue;
            }
            float bound = -rest / e.A;
            // Where the edge is not top or left, the bound moves by the smallest float step, so a
            // centre exactly on it falls outside.
            if (e.A > 0) lo = std::max(lo, e.topLeft ? bound : std::nextafter(bound, 1e30f));
            else hi = std::min(hi, e.topLeft ? bound : std::nextafter(bound, -1e30f));
        }
        if (empty) continue;
        // The row's own first pixel, before the clip: the texture steps count from it, so a
        // pixel samples the same texels however the row is cut.
        const int start = int(std::ceil(lo - 0.5f));
        int px0 = std::max(cx0, start);
        // A pixel is covered when its centre, px + 0.5, lies in the span: lo = 2.5 starts at pixel
        // 2, lo = 2.6 at pixel 3.
        int px1 = std::min(cx1 - 1, int(std::floor(hi - 0.5f)));
        if (px1 < px0) continue;
        uint32_t* row = pixels + size_t(py) * size_t(pitch);
        const float xc = float(start) + 0.5f;
        float cr = a.r, cg = a.g, cb = a.b, ca = a.a;
        if (!flat) {
            const float skip = float(px0 - start);
            cr += drdx * (xc - a.x) + drdy * (yc - a.y) + drdx * skip;
            cg += dgdx * (xc - a.x) + dgdy * (yc - a.y) + dgdx * skip;
            cb += dbdx * (xc - a.x) + dbdy * (yc - a.y) + dbdx * skip;
            ca += dadx * (xc - a.x) + dady * (yc - a.y) + dadx * skip;
        }
        if (!tex) {
            for (int px = px0; px <= px1; ++px) {
                if (!flat) {
                    tint.Set(cr, cg, cb, ca);
                    cr += drdx, cg += dgdx, cb += dbdx, ca += dadx;
                }
                row[px] = Over(tint.Apply(solid), row[px]);
            }
            continue;
        }
        float u = a.u + dudx * (xc - a.x) + dudy * (yc - a.y);
        float v = a.v + dvdx * (xc - a.x) + dvdy * (yc - a.y);
        // With u = 0.5 on a 64 texel wide bilinear texture this is 31.5 in 16.16, an even mix of
        // texels 31 and 32. Pixels cut off by the clip are stepped over in whole steps from the
        // row's start.
        int64_t fu = int64_t((u * tw - half) * 65536.0f) + int64_t(stepU) * (px0 - start);
        int64_t fv = int64_t((v * th - half) * 65536.0f) + int64_t(stepV) * (px0 - start);
        const uint32_t* t = tex->texels;
        const int w = tex->w;
        for (int px = px0; px <= px1; ++px, fu += stepU, fv += stepV) {
            uint32_t s;
            // Coordinates outside the texture repeat its edge texels; the picture does not tile.
            int64_t cu = std::clamp<int64_t>(fu, 0, maxU), cv = std::clamp<int64_t>(fv, 0, maxV);
            int x = int(cu >> 16), y = int(cv >> 16);
            const uint32_t* p = t + size_t(y) * size_t(w) + size_t(x);
            if (tex->bilinear) {
                // In the last column or row the neighbour is the texel itself, so nothing is read
                // past the end.
                int dx = x + 1 < w ? 1 : 0;
                size_t dy = y + 1 < tex->h ? size_t(w) : 0;
                uint32_t fx = uint32_t(cu >> 8) & 255, fy = uint32_t(cv >> 8) & 255;
                // Texel-aligned drawing (backgrounds at 1:1) needs no blend of neighbours.
                if ((fx | fy) == 0) s = p[0];
                else if (fy == 0) s = Lerp(p[0], p[dx], fx);
                else s = Lerp(Lerp(p[0], p[dx], fx), Lerp(p[dy], p[dy + size_t(dx)], fx), fy);
            } else {
                s = *p;
            }
            if (!flat) {
                tint.Set(cr, cg, cb, ca);
                cr += drdx, cg += dgdx, cb += dbdx, ca += dadx;
            }
            row[px] = Over(tint.Apply(s), row[px]);
        }
    }
}

}  // namespace

SoftwareRasterizer::Cached& SoftwareRasterizer::Entry(const std::shared_ptr<const Texture>& texture) {
    Cached& c = cache_[texture->id()];
    // Rebuilds when the pixels changed, and also when the old source has died, since the entry
    // then describes a texture that no longer exists.
    if (c.source.expired() || c.version != texture->version() || c.levels.empty()) {
        c.source = texture;
        c.version = texture->version();
        // This also throws away the reduced levels, which were made from the old texels; LevelOf
        // builds them again on demand.
        c.levels.assign(1, Level{texture->width(), texture->height(), {}});
        const auto& px = texture->pixels();
        auto& t = c.levels[0].texels;
        t.resize(px.size() / 4);
        for (size_t i = 0; i < t.size(); ++i) {
            uint32_t r = px[i * 4], g = px[i * 4 + 1], b = px[i * 4 + 2], a = px[i * 4 + 3];
            // Premultiplied with rounding: red 200 at alpha 128 becomes (25600 + 127) / 255 = 100.
            t[i] = a << 24 | ((r * a + 127) / 255) << 16 | ((g * a + 127) / 255) << 8 | ((b * a + 127) / 255);
        }
        if (releaseSources_) texture->ReleasePixels();
    }
    return c;
}

// Builds missing levels one by one, each from the one before, and stops at 1 x 1 even if a deeper
// level was asked for. Adding a level may move the others in memory, so a returned reference holds
// only until the next call that adds one.
const SoftwareRasterizer::Level& SoftwareRasterizer::LevelOf(Cached& c, int level) {
    while (int(c.levels.size()) <= level) {
        const Level& up = c.levels.back();
        if (up.w == 1 && up.h == 1) return c.levels.back();
        // Sizes are halved rounding down but not below 1: 5 x 3 becomes 2 x 1.
        Level down{std::max(1, up.w / 2), std::max(1, up.h / 2), {}};
        down.texels.resize(size_t(down.w) * size_t(down.h));
        for (int y = 0; y < down.h; ++y)
            for (int x = 0; x < down.w; ++x) {
                int x0 = std::min(x * 2, up.w - 1), x1 = std::min(x * 2 + 1, up.w - 1);
                int y0 = std::min(y * 2, up.h - 1), y1 = std::min(y * 2 + 1, up.h - 1);
                const uint32_t* r0 = &up.texels[size_t(y0) * size_t(up.w)];
                const uint32_t* r1 = &up.texels[size_t(y1) * size_t(up.w)];
                // Averages a block of 2 x 2 texels. As they are premultiplied, fully transparent
                // ones add no colour of their own to the edges of a shape.
                down.texels[size_t(y) * size_t(down.w) + size_t(x)] = Lerp(Lerp(r0[x0], r0[x1], 128), Lerp(r1[x0], r1[x1], 128), 128);
            }
        c.levels.push_back(std::move(down));
    }
    return c.levels[size_t(level)];
}

void SoftwareRasterizer::Draw(const DrawList& list, uint32_t* pixels, int width, int height, int pitch) {
    const int all[4] = {0, 0, width, height};
    Draw(list, pixels, width, height, pitch, all);
}

void SoftwareRasterizer::Draw(const DrawList& list, uint32_t* pixels, int width, int height, int pitch,
                              const int limit[4]) {
    if (++draws_ % 64 == 0)
        std::erase_if(cache_, [](const auto& kv) { return kv.second.source.expired(); });
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    auto toPixel = [&](const DrawVertex& d) {
        auto clamp01 = [](float f) { return std::clamp(f, 0.0f, 1.0f); };
        return Vtx{d.position.x, float(height) - d.position.y, d.uv.x, d.uv.y,
                   clamp01(d.color.r), clamp01(d.color.g), clamp01(d.color.b), clamp01(d.color.a)};
    };
    // The limit is cut to the target, which keeps each write inside the pixel memory whatever the
    // caller passes.
    const int lx0 = std::max(0, limit[0]), ly0 = std::max(0, limit[1]);
    const int lx1 = std::min(width, limit[2]), ly1 = std::min(height, limit[3]);
    if (lx1 <= lx0 || ly1 <= ly0) return;
    for (const DrawCommand& cmd : list.commands()) {
        int cx0 = lx0, cy0 = ly0, cx1 = lx1, cy1 = ly1;
        if (cmd.clipped) {
            // Pixels whose centres fall inside the clip rectangle.
            cx0 = std::max(cx0, int(std::ceil(cmd.clip.xMin() - 0.5f)));
            // The right and bottom ends are exclusive: a clip from 10.5 to 20.5 covers pixels 10
            // to 19, and a clip starting at 20.5 goes on with pixel 20.
            cx1 = std::min(cx1, int(std::ceil(cmd.clip.xMax() - 0.5f)));
            cy0 = std::max(cy0, int(std::ceil(float(height) - cmd.clip.yMax() - 0.5f)));
            cy1 = std::min(cy1, int(std::ceil(float(height) - cmd.clip.yMin() - 0.5f)));
            if (cx1 <= cx0 || cy1 <= cy0) continue;
        }
        Cached* cached = cmd.texture ? &Entry(cmd.texture) : nullptr;
        const bool bilinear = cmd.texture && cmd.texture->filterMode == FilterMode::Bilinear;
        const size_t end = std::min<size_t>(idx.size(), size_t(cmd.firstIndex) + cmd.indexCount);
        for (size_t k = cmd.firstIndex; k + 3 <= end; k += 3) {
            uint32_t i0 = idx[k], i1 = idx[k + 1], i2 = idx[k + 2];
            // A triangle naming a vertex that does not exist is dropped alone; the rest of the
            // command is still drawn.
            if (i0 >= verts.size() || i1 >= verts.size() || i2 >= verts.size()) continue;
            Vtx a = toPixel(verts[i0]), b = toPixel(verts[i1]), c = toPixel(verts[i2]);
            // Triangles wholly outside the clip are left out before any reduced level is built for
            // them.
            if (std::max({a.x, b.x, c.x}) < float(cx0) || std::min({a.x, b.x, c.x}) > float(cx1) ||
                std::max({a.y, b.y, c.y}) < float(cy0) || std::min({a.y, b.y, c.y}) > float(cy1))
                continue;
            Tex tex;
            if (cached) {
                int level = 0;
                if (bilinear) {
                    // Texels per pixel along the triangle's longest stretch.
                    float area = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
                    float tw = float(cmd.texture->width()), th = float(cmd.texture->height());
                    float texArea = std::fabs((b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u)) * tw * th;
                    // The square root of texels per pixel by area. A 512 x 512 picture on a 128 x
                    // 128 quad gives sqrt(262144 / 16384) = 4, which halves twice to level 2, the
                    // 128 x 128 copy. Point-filtered textures stay at level 0.
                    float ratio = area > 0 ? std::sqrt(texArea / area) : 1.0f;
                    while (ratio >= 2.0f && level < 12) {
                        ratio *= 0.5f;
                        ++level;
                    }
                }
                const Level& l = LevelOf(*cached, level);
                tex.texels = l.texels.data();
                tex.w = l.w;
                tex.h = l.h;
                tex.bilinear = bilinear;
            }
            Triangle(a, b, c, cached ? &tex : nullptr, pixels, pitch, cx0, cy0, cx1, cy1);
        }
    }
}

}  // namespace engine
