/*
 * Registers enabled cameras with the renderer and converts points between world, viewport and
 * screen. Conversions pass through camera space: the object's position and rotation are undone,
 * then x and y are scaled by the half extents of the visible box. The half width follows the
 * viewport's pixel aspect, so results depend on the screen size as well as on the camera.
 */
#include "engine/render/Camera.h"

#include "engine/core/EngineServices.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// Cameras of equal depth draw in the order they were enabled.
struct EnableCounter {
    uint64_t next = 1;
};
}

void Camera::OnEnable() {
    // Each enable takes a fresh number, so a camera that is disabled and enabled again moves
    // behind the others of its depth.
    enableIndex_ = EngineServices::Current().Get<EnableCounter>().next++;
    if (auto* r = Renderer::Current()) r->Add(this);
}

void Camera::OnDisable() {
    if (auto* r = Renderer::Find()) r->Remove(this);
}

Camera* Camera::main() {
    auto* r = Renderer::Find();
    if (!r) return nullptr;
    Camera* best = nullptr;
    // Depth plays no part here: among the tagged cameras the lowest enable number wins, whatever
    // the order of the renderer's list.
    for (Camera* c : r->cameras())
        if (c->CompareTag("MainCamera") && (!best || c->enableIndex_ < best->enableIndex_)) best = c;
    return best;
}

std::vector<Camera*> Camera::allCameras() {
    auto* r = Renderer::Find();
    if (!r) return {};
    std::vector<Camera*> out = r->cameras();
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->enableIndex_ < b->enableIndex_;
    });
    return out;
}

Rect Camera::pixelRect() const { return pixelRect(Vector2(float(Screen::width()), float(Screen::height()))); }

Rect Camera::pixelRect(Vector2 s) const {
    // The viewport is clamped to the screen, as fractions outside [0, 1] show nothing more.
    float x0 = std::clamp(rect.xMin(), 0.0f, 1.0f), y0 = std::clamp(rect.yMin(), 0.0f, 1.0f);
    float x1 = std::clamp(rect.xMax(), 0.0f, 1.0f), y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
    // The inner max keeps the rectangle from turning inside out: a viewport whose maximum falls
    // below its minimum gets size zero.
    return Rect::MinMax(x0 * s.x, y0 * s.y, std::max(x0, x1) * s.x, std::max(y0, y1) * s.y);
}

float Camera::aspect() const {
    Rect p = pixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

// Uses position and rotation but not scale, so scaling the camera's object does not zoom the view.
// FromLocal is the exact reverse.
Vector3 Camera::ToLocal(Vector3 world) const {
    const Transform& t = gameObject()->transform();
    return t.rotation().Inverse() * (world - t.position());
}

Vector3 Camera::FromLocal(Vector3 local) const {
    const Transform& t = gameObject()->transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Rect p = pixelRect();
    float a = p.height > 0 ? p.width / p.height : 1.0f;
    Vector3 l = ToLocal(world);
    float halfH = orthographicSize, halfW = orthographicSize * a;
    return {0.5f + l.x / (2 * halfW), 0.5f + l.y / (2 * halfH), l.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Rect p = pixelRect();
    float a = p.height > 0 ? p.width / p.height : 1.0f;
    float halfH = orthographicSize, halfW = orthographicSize * a;
    return FromLocal({(v.x - 0.5f) * 2 * halfW, (v.y - 0.5f) * 2 * halfH, v.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return WorldToScreenPoint(world, Vector2(float(Screen::width()), float(Screen::height())));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ScreenToWorldPoint(screen, Vector2(float(Screen::width()), float(Screen::height())));
}

// With size 5 on a full 1600x800 viewport the aspect is 2 and the half extents are 10 by 5. A
// local point (5, 2.5) lies at fraction 0.75 on both axes, which is pixel (1200, 600).
Vector3 Camera::WorldToScreenPoint(Vector3 world, Vector2 screenSize) const {
    Rect p = pixelRect(screenSize);
    float a = p.height > 0 ? p.width / p.height : 1.0f;
    Vector3 l = ToLocal(world);
    float halfH = orthographicSize, halfW = orthographicSize * a;
    return {p.x + (0.5f + l.x / (2 * halfW)) * p.width, p.y + (0.5f + l.y / (2 * halfH)) * p.height, l.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen, Vector2 screenSize) const {
    Rect p = pixelRect(screenSize);
    float a = p.height > 0 ? p.width / p.height : 1.0f;
    float halfH = orthographicSize, halfW = orthographicSize * a;
    // An empty viewport has no fractions to divide by, so the point is taken at the centre of the
    // view.
    float vx = p.width > 0 ? (screen.x - p.x) / p.width : 0.5f;
    float vy = p.height > 0 ? (screen.y - p.y) / p.height : 0.5f;
    return FromLocal({(vx - 0.5f) * 2 * halfW, (vy - 0.5f) * 2 * halfH, screen.z});
}

}  // namespace engine
