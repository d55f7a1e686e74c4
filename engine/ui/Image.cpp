#include "engine/ui/Image.h"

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
    if (s == sprite_) return;
    sprite_ = std::move(s);
    SetLayoutDirty();
}

void Image::SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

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

// Splits a picture offset by (ox, oy) (wrapping) over the area [s0,s1] x [t0,t1].
void ScrolledPieces(float s0, float t0, float s1, float t1, float ox, float oy, std::vector<Piece>& out) {
    ox -= std::floor(ox);
    oy -= std::floor(oy);
    // Along one axis: [a, b] shows the picture from a + o, wrapping once at 1.
    auto split = [](float a, float b, float o, std::vector<std::array<float, 4>>& segs) {
        float start = a + o;
        float end = b + o;
        if (end <= 1.0f || start >= 1.0f) {
            float shift = start >= 1.0f ? 1.0f : 0.0f;
            segs.push_back({a, b, start - shift, end - shift});
            return;
        }
        float cut = a + (1.0f - start);
        segs.push_back({a, cut, start, 1.0f});
        segs.push_back({cut, b, 0.0f, end - 1.0f});
    };
    std::vector<std::array<float, 4>> xs, ys;
    split(s0, s1, ox, xs);
    split(t0, t1, oy, ys);
    for (auto& x : xs)
        for (auto& y : ys) out.push_back({x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]});
}

}  // namespace

void Image::Draw(const GraphicDrawContext& ctx) const {
    RectTransform* rt = rectTransform();
    Transform* t = transform();
    if (!rt || !t || !ctx.list) return;
    Color c = DrawColor();
    if (c.a <= 0.0f) return;
    Rect r = rt->rect();
    if (r.width == 0 || r.height == 0) return;

    if (preserveAspect && sprite_ && sprite_->rect().width > 0 && sprite_->rect().height > 0) {
        float aspect = sprite_->rect().width / sprite_->rect().height;
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r = Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
        } else {
            float h = r.width / aspect;
            r = Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
        }
    }

    float s0 = 0, t0 = 0, s1 = 1, t1 = 1;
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

    std::vector<Piece> pieces;
    Vector2 scroll = ScrollOffset();
    if (scroll.x != 0 || scroll.y != 0) ScrolledPieces(s0, t0, s1, t1, scroll.x, scroll.y, pieces);
    else pieces.push_back({s0, t0, s1, t1, s0, t0, s1, t1});

    std::shared_ptr<const Texture> texture = sprite_ ? sprite_->texture() : nullptr;
    // Picture corners bottom-left, bottom-right, top-right, top-left.
    std::array<Vector2, 4> suv = sprite_ ? sprite_->uvs()
                                         : std::array<Vector2, 4>{Vector2(0, 1), Vector2(1, 1), Vector2(1, 0), Vector2(0, 0)};
    auto uvAt = [&](float u, float v) {
        Vector2 bottom = suv[0] + (suv[1] - suv[0]) * u;
        Vector2 top = suv[3] + (suv[2] - suv[3]) * u;
        return bottom + (top - bottom) * v;
    };
    auto screenAt = [&](float s, float tt) {
        Vector3 local(r.x + r.width * s, r.y + r.height * tt, 0);
        return ctx.WorldToScreen(t->TransformPoint(local));
    };
    for (const Piece& p : pieces) {
        DrawList::Quad corners{screenAt(p.s0, p.t0), screenAt(p.s1, p.t0), screenAt(p.s1, p.t1), screenAt(p.s0, p.t1)};
        DrawList::Quad uvs{uvAt(p.u0, p.v0), uvAt(p.u1, p.v0), uvAt(p.u1, p.v1), uvAt(p.u0, p.v1)};
        ctx.list->AddQuad(texture, corners, uvs, c);
    }
}

}  // namespace engine
