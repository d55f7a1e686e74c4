/*
 * Turns a sprite, or a plain colour without one, into quads on the canvas's draw list. Draw takes
 * the area from drawnRect, then either hands a sliced sprite to DrawSliced, which adds up to nine
 * quads, or trims the area by the fill amount and cuts it where a scrolled picture wraps, giving
 * up to four. Corners stay in fractions or local units until the transform and draw context map
 * them to the screen. The sprite's size also feeds the layout, so changing the sprite asks for a
 * rebuild.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    // Setting the same sprite again costs no layout rebuild.
    if (s == sprite_) return;
    sprite_ = std::move(s);
    SetLayoutDirty();
}

void Image::SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

// A sprite at 200 pixels per unit on a canvas with reference 100 gives 2, so 64 sprite pixels take
// 32 canvas units. A reference of zero or less gives 1 instead of dividing by it.
float Image::pixelsPerUnit() const {
    float spritePpu = sprite_ ? sprite_->pixelsPerUnit() : 100.0f;
    Canvas* c = canvas();
    float reference = c ? c->referencePixelsPerUnit : 100.0f;
    return reference > 0 ? spritePpu / reference : 1.0f;
}

float Image::preferredWidth() const { return sprite_ ? sprite_->rect().width / pixelsPerUnit() : 0.0f; }
float Image::preferredHeight() const { return sprite_ ? sprite_->rect().height / pixelsPerUnit() : 0.0f; }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite_ || !rt) return;
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({preferredWidth(), preferredHeight()});
    SetLayoutDirty();
}

namespace {

// A part of the rectangle, in fractions (s across, t up from the bottom), showing the
// part of the picture at the same kind of fractions.
struct Piece {
    float s0, t0, s1, t1;  // where in the rectangle
    float u0, v0, u1, v1;  // which part of the picture
};

struct Pieces {
    std::array<Piece, 4> items;
    int count = 0;
};

// Along one axis: [a, b] shows the picture from a + o (o in [0, 1)), wrapping at most once
// since b - a is at most 1. Each segment is {from, to, picture from, picture to}.
int SplitAxis(float a, float b, float o, std::array<std::array<float, 4>, 2>& segs) {
    float start = a + o, end = b + o;
    // No wrap inside the segment: it ends before the picture does, or starts past its end and is
    // moved back by 1. With a = 0.5, b = 1, o = 0.6, start 1.1 and end 1.6 become 0.1 and 0.6.
    if (end <= 1.0f || start >= 1.0f) {
        float shift = start >= 1.0f ? 1.0f : 0.0f;
        segs[0] = {a, b, start - shift, end - shift};
        return 1;
    }
    // The picture runs out at `cut` and starts again from 0. With a = 0, b = 1, o = 0.25 the cut
    // is 0.75: the first part shows 0.25 to 1, the second 0 to 0.25.
    float cut = a + (1.0f - start);
    segs[0] = {a, cut, start, 1.0f};
    segs[1] = {cut, b, 0.0f, end - 1.0f};
    return 2;
}

// The area [s0,s1] x [t0,t1] showing a picture offset by (ox, oy), wrapping around.
Pieces ScrolledPieces(float s0, float t0, float s1, float t1, float ox, float oy) {
    std::array<std::array<float, 4>, 2> xs{}, ys{};
    // Subtracting the floor keeps the fraction SplitAxis expects, for negative offsets too: -0.25
    // becomes 0.75.
    int nx = SplitAxis(s0, s1, ox - std::floor(ox), xs);
    int ny = SplitAxis(t0, t1, oy - std::floor(oy), ys);
    Pieces out;
    // Each horizontal segment pairs with each vertical one; two by two at most, which is what
    // Pieces has room for.
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            out.items[size_t(out.count++)] = {xs[size_t(i)][0], ys[size_t(j)][0], xs[size_t(i)][1], ys[size_t(j)][1],
                                              xs[size_t(i)][2], ys[size_t(j)][2], xs[size_t(i)][3], ys[size_t(j)][3]};
    return out;
}

}  // namespace

Rect Image::drawnRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    // Returned before the proportions are compared, since a zero height would be a divisor there.
    if (r.width == 0 || r.height == 0) return r;
    if (preserveAspect && sprite_ && sprite_->rect().width > 0 && sprite_->rect().height > 0) {
        float aspect = sprite_->rect().width / sprite_->rect().height;
        // The rectangle is wider than the sprite, so the height stays and the width shrinks around
        // the centre. A square sprite in a 200 by 100 rectangle gets width 100 and moves right by
        // 50.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r = Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
        } else {
            float h = r.width / aspect;
            r = Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
        }
    }
    return r;
}

void Image::Draw(const GraphicDrawContext& ctx) const {
    RectTransform* rt = rectTransform();
    Transform* t = transform();
    if (!rt || !t || !ctx.list) return;
    Color c = DrawColor();
    // The tint counts here as well, so a control can hide the picture by a tint with zero alpha.
    if (c.a <= 0.0f) return;
    Rect r = drawnRect();
    if (r.width == 0 || r.height == 0) return;

    // DrawSliced divides by the sprite's pixel size, so a sliced image without a usable sprite
    // falls through to the plain path. The sliced path uses neither the fill amount nor the scroll
    // offset.
    if (type == Type::Sliced && sprite_ && sprite_->rect().width > 0 && sprite_->rect().height > 0) {
        DrawSliced(ctx, r, c);
        return;
    }

    float s0 = 0, t0 = 0, s1 = 1, t1 = 1;
    // The same fractions pick the area and the picture, so filling reveals the picture rather than
    // squeezing it. An amount of 0.25 from the right sets s0 to 0.75 and, unscrolled, shows the
    // picture's right quarter.
    if (type == Type::Filled) {
        if (fillAmount_ <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == int(OriginHorizontal::Right)) s0 = 1 - fillAmount_;
            else s1 = fillAmount_;
        } else {
            if (fillOrigin == int(OriginVertical::Top)) t0 = 1 - fillAmount_;
            else t1 = fillAmount_;
        }
    }

    Vector2 scroll = ScrollOffset();
    Pieces pieces = ScrolledPieces(s0, t0, s1, t1, scroll.x, scroll.y);

    std::shared_ptr<const Texture> texture = sprite_ ? sprite_->texture() : nullptr;
    // Picture corners bottom-left, bottom-right, top-right, top-left.
    std::array<Vector2, 4> suv = sprite_ ? sprite_->uvs()
                                         : std::array<Vector2, 4>{Vector2(0, 1), Vector2(1, 1), Vector2(1, 0), Vector2(0, 0)};
    // Blends the sprite's four corner coordinates, so fractions of the picture land correctly
    // wherever it sits in its texture; v = 0 is the bottom edge.
    auto uvAt = [&](float u, float v) {
        Vector2 bottom = suv[0] + (suv[1] - suv[0]) * u;
        Vector2 top = suv[3] + (suv[2] - suv[3]) * u;
        return bottom + (top - bottom) * v;
    };
    // Each corner goes through the transform on its own, so rotation and scale carry over to the
    // quad.
    auto screenAt = [&](float s, float tt) {
        Vector3 local(r.x + r.width * s, r.y + r.height * tt, 0);
        return ctx.WorldToScreen(t->TransformPoint(local));
    };
    for (int i = 0; i < pieces.count; ++i) {
        const Piece& p = pieces.items[size_t(i)];
        DrawList::Quad corners{screenAt(p.s0, p.t0), screenAt(p.s1, p.t0), screenAt(p.s1, p.t1), screenAt(p.s0, p.t1)};
        DrawList::Quad uvs{uvAt(p.u0, p.v0), uvAt(p.u1, p.v0), uvAt(p.u1, p.v1), uvAt(p.u0, p.v1)};
        ctx.list->AddQuad(texture, corners, uvs, c);
    }
}

void Image::DrawSliced(const GraphicDrawContext& ctx, Rect r, Color c) const {
    Transform* t = transform();
    const Rect px = sprite_->rect();
    // The lower limit keeps the border divisions below finite when the sprite's pixels per unit is
    // zero.
    const float ppu = std::max(pixelsPerUnit(), 1e-4f);
    // Border widths in local units, shrunk together when the rectangle is smaller than both.
    float bl = sliceBorder[0] / ppu, bb = sliceBorder[1] / ppu, br = sliceBorder[2] / ppu, bt = sliceBorder[3] / ppu;
    // Borders of 30 and 30 in a width of 40 give a factor of 2/3, so each becomes 20 and no middle
    // is left. Without it the columns would overlap.
    const float fx = bl + br > std::abs(r.width) ? std::abs(r.width) / (bl + br) : 1.0f;
    const float fy = bb + bt > std::abs(r.height) ? std::abs(r.height) / (bb + bt) : 1.0f;
    bl *= fx, br *= fx, bb *= fy, bt *= fy;
    const float xs[4] = {r.x, r.x + bl, r.xMax() - br, r.xMax()};
    const float ys[4] = {r.y, r.y + bb, r.yMax() - bt, r.yMax()};
    // The picture is cut at the full border widths even when the drawn borders were shrunk, so a
    // tight frame shows its corners smaller, not cropped.
    const float us[4] = {0, sliceBorder[0] / px.width, 1 - sliceBorder[2] / px.width, 1};
    const float vs[4] = {0, sliceBorder[1] / px.height, 1 - sliceBorder[3] / px.height, 1};
    const std::array<Vector2, 4> suv = sprite_->uvs();
    auto uvAt = [&](float u, float v) {
        Vector2 bottom = suv[0] + (suv[1] - suv[0]) * u;
        Vector2 top = suv[3] + (suv[2] - suv[3]) * u;
        return bottom + (top - bottom) * v;
    };
    auto screenAt = [&](float x, float y) { return ctx.WorldToScreen(t->TransformPoint(Vector3(x, y, 0))); };
    std::shared_ptr<const Texture> texture = sprite_->texture();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // A zero border, or a middle used up by the borders, leaves a cell without area.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            DrawList::Quad corners{screenAt(xs[i], ys[j]), screenAt(xs[i + 1], ys[j]), screenAt(xs[i + 1], ys[j + 1]),
                                   screenAt(xs[i], ys[j + 1])};
            DrawList::Quad uvs{uvAt(us[i], vs[j]), uvAt(us[i + 1], vs[j]), uvAt(us[i + 1], vs[j + 1]),
                               uvAt(us[i], vs[j + 1])};
            ctx.list->AddQuad(texture, corners, uvs, c);
        }
}

}  // namespace engine
