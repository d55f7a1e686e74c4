/*
 * Collects the active sprites and particles each camera sees into one draw list per camera, lets
 * the draw sources add to a shared DrawFrame, and replays the result on a back end. DrawFrameTo
 * runs that path for Render, DrawInto and screenshots alike. For a target that keeps its shown
 * frame, the collected content is hashed first, and an equal hash ends the draw there. The lists
 * and buffers are members refilled by each draw, so one draw must finish before another starts.
 */
#include "engine/render/Renderer.h"

#include "engine/core/EngineServices.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/StartupTrace.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderResources.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
struct CreationCounter {
    std::atomic<uint64_t> next{1};
};

// A dead reference with the same address as `item` is no match, so an object allocated where a
// destroyed one stood still gets registered.
template <class T>
void AddUnique(std::vector<Ref<T>>& list, T* item) {
    for (auto& r : list)
        if (r.RawUnchecked() == item && r) return;
    list.emplace_back(item);
}

template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return r.RawUnchecked() == item || !r; });
}

// World to screen for one camera as an affine map (the camera only moves and turns about z).
struct Projection {
    Vector3 camPos;
    Quaternion inv;
    float sx, sy, ox, oy;

    // Scales the camera's view box to its viewport. With orthographicSize 5 and a 540x960 viewport
    // at the origin, the half extents are 2.8125 by 5 units, so sx and sy are both 96 and a point
    // one unit above the camera lands at (270, 576). The floor under orthographicSize keeps the
    // divisions finite when it is zero.
    Projection(const Camera& cam, Vector2 screen) {
        const Transform& t = cam.gameObject()->transform();
        camPos = t.position();
        inv = t.rotation().Inverse();
        Rect p = cam.pixelRect(screen);
        float aspect = p.height > 0 ? p.width / p.height : 1.0f;
        float halfH = std::max(cam.orthographicSize, 1e-6f), halfW = halfH * aspect;
        sx = p.width / (2 * halfW);
        sy = p.height / (2 * halfH);
        ox = p.x + p.width * 0.5f;
        oy = p.y + p.height * 0.5f;
    }
    Vector2 operator()(Vector3 world) const {
        Vector3 l = inv * (world - camPos);
        return {ox + l.x * sx, oy + l.y * sy};
    }
};

// Compares the quad's bounding box with the view. A rotated quad near a corner may pass although
// none of it shows, which costs only a needless draw; a visible one is not dropped, and touching
// an edge counts as inside.
bool Outside(const DrawList::Quad& q, const Rect& view) {
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (const Vector2& v : q) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return x1 < view.xMin() || x0 > view.xMax() || y1 < view.yMin() || y0 > view.yMax();
}
}  // namespace

// One entry to sort and draw: exactly one of the two pointers is set. They are raw, so they are
// good only within the CollectWorld call that filled items_.
struct Renderer::Item {
    int order;
    uint64_t creation;
    SpriteRenderer* sprite;
    ParticleSystem* particles;
};

Renderer::Renderer() : backend_(std::make_unique<HeadlessRenderBackend>()) { RenderResources::Install(); }

Renderer::~Renderer() = default;

Renderer* Renderer::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->System<Renderer>() : nullptr;
}

Renderer* Renderer::Find() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindSystem<Renderer>() : nullptr;
}

uint64_t Renderer::NextCreationIndex() { return EngineServices::Current().Get<CreationCounter>().next++; }

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<HeadlessRenderBackend>();
}

void Renderer::Shutdown() {
    sources_.clear();
    frame_.Clear();
}

int Renderer::AddDrawSource(DrawSource source, int order) {
    int token = nextToken_++;
    // The stable sort keeps registration order among equals: adding order 0 to sources of order 0
    // and 5 puts the new one between them.
    sources_.push_back({token, order, std::move(source)});
    std::stable_sort(sources_.begin(), sources_.end(), [](const Source& a, const Source& b) { return a.order < b.order; });
    return token;
}

void Renderer::RemoveDrawSource(int token) {
    std::erase_if(sources_, [token](const Source& s) { return s.token == token; });
}

void Renderer::Add(SpriteRenderer* r) { AddUnique(sprites_, r); }
void Renderer::Remove(SpriteRenderer* r) { RemoveItem(sprites_, r); }
void Renderer::Add(ParticleSystem* p) { AddUnique(particles_, p); }
void Renderer::Remove(ParticleSystem* p) { RemoveItem(particles_, p); }
void Renderer::Add(Camera* c) { AddUnique(cameras_, c); }
void Renderer::Remove(Camera* c) { RemoveItem(cameras_, c); }

std::vector<Camera*> Renderer::cameras() const {
    std::vector<Camera*> out;
    for (auto& r : cameras_)
        if (Camera* c = r.get(); c && c->IsActiveAndEnabled()) out.push_back(c);
    return out;
}

void Renderer::RequestScreenshot(std::filesystem::path file) { screenshotFile_ = std::move(file); }

void Renderer::WriteScreenshot(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (file.filename().empty()) throw ArgumentException("the screenshot path names no file: " + file.string());
    if (fs::is_directory(file, ec)) throw ArgumentException("the screenshot path is a directory: " + file.string());
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!fs::is_directory(dir, ec)) throw IOException("no directory " + dir.string() + " for " + file.string());
    // The temporary name sits in the target's directory so that the rename stays within one file
    // system, and carries the process id so that two processes do not share it: out/shot.png in
    // process 42 goes through out/.shot.png.tmp42.
    const fs::path temp = dir / ("." + file.filename().string() + ".tmp" + std::to_string(::getpid()));
    if (!SaveScreenshot(temp)) {
        fs::remove(temp, ec);
        throw IOException("cannot write a screenshot to " + file.string());
    }
    fs::rename(temp, file, ec);
    if (ec) {
        // A separate code for the cleanup, because ec still holds the rename's error for the
        // message below.
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw IOException("cannot write a screenshot to " + file.string() + ": " + ec.message());
    }
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file, int width, int height) {
    // One missing dimension replaces both: 800 by 0 gives the back end's own size, not an 800
    // pixel wide image.
    if (width <= 0 || height <= 0) {
        width = backend_->width();
        height = backend_->height();
    }
    auto offscreen = SdlRenderBackend::Offscreen(width, height);
    if (!offscreen) return false;
    DrawFrameTo(*offscreen);
    return offscreen->SavePng(file);
}

void Renderer::DrawInto(RenderBackend& target) { DrawFrameTo(target); }

void Renderer::Render() {
    if (!screenshotFile_.empty()) {
        // The request is taken before the attempt, so a failing path is logged once instead of on
        // every frame. A moved-from path has no guaranteed value, hence the explicit clear.
        auto file = std::move(screenshotFile_);
        screenshotFile_.clear();
        try {
            WriteScreenshot(file);
            Log::Info("Render: screenshot written to " + file.string());
        } catch (const Exception& e) {
            Log::Error("Render: " + e.Message());
        }
    }
    if (DrawFrameTo(*backend_)) ++stats_.framesDrawn;
    StartupTrace::FirstFrameDone();
}

namespace {
// 64-bit digest over plain bytes, eight at a time (a frame holds a few thousand vertices).
class Digest {
public:
    // The size too: a run of bytes that moves from one part to the next changes it.
    void Add(const void* data, size_t size) { h_ = HashMix(HashMixBytes(h_, data, size), size); }
    // Hashes the raw bytes of the value, so T must have no padding: stray bytes there could make
    // equal frames look different.
    template <class T>
    void Add(const T& value) {
        Add(&value, sizeof value);
    }
    void Add(const DrawList& list) {
        Add(list.vertices().data(), list.vertices().size() * sizeof(DrawVertex));
        Add(list.indices().data(), list.indices().size() * sizeof(uint32_t));
        for (const DrawCommand& c : list.commands()) {
            // The texture's id and version stand in for its pixels, so a changed picture is
            // noticed only if its version changes. No texture counts as 0, 0.
            uint64_t texture[2] = {c.texture ? c.texture->id() : 0, c.texture ? c.texture->version() : 0};
            Add(texture, sizeof texture);
            uint32_t range[3] = {c.firstIndex, c.indexCount, c.clipped ? 1u : 0u};
            Add(range, sizeof range);
            if (c.clipped) Add(c.clip);
        }
    }
    // Zero is reserved for "no frame shown" in shownSignature_, so a digest that comes out as zero
    // is moved to 1.
    uint64_t value() const { return h_ ? h_ : 1; }

private:
    uint64_t h_ = 0x165667B19E3779F9ull;
};
}  // namespace

uint64_t Renderer::FrameSignature(Vector2 screen, Color clear) const {
    Digest d;
    d.Add(screen);
    d.Add(clear);
    // The bound is passes_, not passLists_, which may hold leftover lists from a draw with more
    // cameras.
    for (size_t i = 0; i < passes_.size(); ++i) {
        d.Add(passes_[i].view);
        d.Add(passes_[i].fill);
        if (passes_[i].fill) d.Add(passes_[i].color);
        d.Add(passLists_[i]);
    }
    d.Add(frame_.World());
    for (const auto& [order, list] : frame_.overlays()) {
        d.Add(order);
        d.Add(list);
    }
    return d.value();
}

// Returns false only when the target's BeginFrame does; a frame skipped as unchanged returns true.
// When the early BeginFrame refuses, nothing is collected and the stats keep their previous
// values.
bool Renderer::DrawFrameTo(RenderBackend& target) {
    Vector2 screen = target.size();
    auto cams = Camera::allCameras();
    // A first camera filling the screen clears it in its own colour (one pass less).
    Camera* clearer = !cams.empty() && cams[0]->clearFlags == CameraClearFlags::SolidColor &&
                              cams[0]->pixelRect(screen) == Rect(0, 0, screen.x, screen.y)
                          ? cams[0]
                          : nullptr;
    Color clear = clearer ? clearer->backgroundColor : Color::black();
    // A window keeps showing its last frame: collect first, and draw only a frame that
    // differs. Other targets start the frame first (the headless one draws nothing).
    const bool keeps = target.KeepsShownFrame();
    if (!keeps && !target.BeginFrame(clear)) return false;
    stats_.sprites = 0;
    stats_.particles = 0;
    stats_.overlayTriangles = 0;
    passes_.clear();
    frame_.Clear();
    frame_.SetScreenSize(screen);
    size_t used = 0;
    for (Camera* cam : cams) {
        Rect view = cam->pixelRect(screen);
        if (view.width <= 0 || view.height <= 0) continue;
        // Grow first, then take the reference, since emplace_back may move the lists. `used`
        // advances only for views with an area, which keeps passLists_[i] paired with passes_[i].
        if (passLists_.size() <= used) passLists_.emplace_back();
        DrawList& list = passLists_[used++];
        list.Clear();
        list.PushClipRect(view);
        CollectWorld(*cam, list, screen);
        // The clearer needs no fill because BeginFrame already cleared to its colour. A second
        // SolidColor camera over part of the screen does fill, or the first camera's picture would
        // show through behind its sprites.
        passes_.push_back({view, cam->clearFlags == CameraClearFlags::SolidColor && cam != clearer, cam->backgroundColor});
    }
    // Sources may remove themselves (or others) while drawing; run a copy.
    auto sources = sources_;
    for (auto& s : sources) {
        // A throwing source does not cost the others their turn; whatever it had already added to
        // frame_ is still drawn.
        try {
            s.fn(frame_);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    stats_.overlayTriangles += int(frame_.World().triangleCount());
    for (auto& [order, list] : frame_.overlays()) stats_.overlayTriangles += int(list.triangleCount());
    if (keeps) {
        uint64_t signature = FrameSignature(screen, clear);
        if (signature == shownSignature_) {
            ++stats_.framesUnchanged;
            return true;
        }
        shownSignature_ = signature;
        if (!target.BeginFrame(clear)) return false;
    }
    for (size_t i = 0; i < passes_.size(); ++i) {
        if (passes_[i].fill) target.FillRect(passes_[i].view, passes_[i].color);
        target.Draw(passLists_[i]);
    }
    target.Draw(frame_.World());
    for (auto& [order, list] : frame_.overlays()) target.Draw(list);
    target.EndFrame();
    return true;
}

void Renderer::CollectWorld(const Camera& cam, DrawList& out, Vector2 screen) {
    items_.clear();
    for (auto& ref : sprites_) {
        SpriteRenderer* s = ref.get();
        if (!s || !s->sprite || !s->IsActiveAndEnabled() || s->color.a <= 0) continue;
        items_.push_back({s->sortingOrder, s->creationIndex(), s, nullptr});
    }
    for (auto& ref : particles_) {
        ParticleSystem* p = ref.get();
        if (!p || p->particles().empty() || !p->IsActiveAndEnabled()) continue;
        items_.push_back({p->sortingOrder, p->creationIndex(), nullptr, p});
    }
    // Creation indices are unique, so the order is total and sprites with equal sorting order do
    // not swap between frames.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.creation < b.creation;
    });

    Projection project(cam, screen);
    Rect view = cam.pixelRect(screen);
    for (const Item& item : items_) {
        if (SpriteRenderer* s = item.sprite) {
            const Transform& t = s->gameObject()->transform();
            // Transforms the origin and the two unit axes once; each corner is then a sum of them,
            // which carries the rotation and scale.
            Vector3 o = t.TransformPoint(Vector3(0, 0, 0));
            Vector3 ax = t.TransformPoint(Vector3(1, 0, 0)) - o;
            Vector3 ay = t.TransformPoint(Vector3(0, 1, 0)) - o;
            Rect b = s->sprite->bounds();
            float fx = s->flipX ? -1.0f : 1.0f, fy = s->flipY ? -1.0f : 1.0f;
            const Vector2 local[4] = {b.min(), Vector2(b.xMax(), b.yMin()), b.max(), Vector2(b.xMin(), b.yMax())};
            DrawList::Quad q;
            // Flipping negates the local coordinate, so it mirrors about the object's origin and
            // not the sprite's centre: bounds from x 0 to 2 end up from -2 to 0.
            for (size_t i = 0; i < 4; ++i) q[i] = project(o + ax * (local[i].x * fx) + ay * (local[i].y * fy));
            if (Outside(q, view)) continue;
            if (s->overlaySortingOrder) {
                // Over the canvases below its order, still inside this camera's viewport.
                DrawList& overlay = frame_.Overlay(*s->overlaySortingOrder);
                overlay.PushClipRect(view, false);
                overlay.AddQuad(s->sprite->texture(), q, s->sprite->uvs(), s->color);
                overlay.PopClipRect();
            } else {
                out.AddQuad(s->sprite->texture(), q, s->sprite->uvs(), s->color);
            }
            // Counted per camera, so a sprite seen by two cameras adds two.
            ++stats_.sprites;
        } else if (ParticleSystem* p = item.particles) {
            // The corners start at the bottom-left, while v grows downwards from the texture's
            // top, so the bottom corners take v = 1.
            const DrawList::Quad uvs{Vector2(0, 1), Vector2(1, 1), Vector2(1, 0), Vector2(0, 0)};
            for (const Particle& pt : p->particles()) {
                float rad = pt.rotation * Mathf::Deg2Rad;
                float c = std::cos(rad), sn = std::sin(rad);
                float hw = pt.size.x * 0.5f, hh = pt.size.y * 0.5f;
                const Vector2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
                DrawList::Quad q;
                for (size_t i = 0; i < 4; ++i)
                    q[i] = project(Vector3(pt.position.x + local[i].x * c - local[i].y * sn,
                                           pt.position.y + local[i].x * sn + local[i].y * c, 0));
                if (Outside(q, view)) continue;
                Color col = pt.color;
                // Alpha falls in a straight line over the last part of the life. With fadeOut 0.3
                // and a lifetime of 2 the fade lasts 0.6 seconds, so at age 1.7 the 0.3 left
                // halves the alpha. The test on fade avoids dividing by zero, and max holds an
                // overdue particle at zero.
                float left = pt.lifetime - pt.age;
                float fade = p->fadeOut * pt.lifetime;
                if (fade > 0 && left < fade) col.a *= std::max(0.0f, left / fade);
                out.AddQuad(p->texture, q, uvs, col);
                ++stats_.particles;
            }
        }
    }
}

}  // namespace engine
