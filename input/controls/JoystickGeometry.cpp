/*
 * Converts a pointer position into a deflection and places the handle to match. DragTo measures
 * the offset from the background's centre in radii, applies the axis limit, lets HandleInput apply
 * the dead zone and the clamp, and then moves the handle. SetUpGeometry has to run first, because
 * DragTo does nothing without the canvas found there.
 */
#include "input/controls/JoystickGeometry.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransformUtility.h"

namespace game {

namespace {
constexpr float kRadToDeg = 57.29578f;
// Zero would give -1; SnapFloat returns before calling this with 0.
float Sign(float v) {
    return v > 0 ? 1.0f : -1.0f;
}
}  // namespace

void JoystickGeometry::SetHandleRange(float v) {
    handleRange = std::fabs(v);
}

void JoystickGeometry::SetDeadZone(float v) {
    deadZone = std::fabs(v);
}

void JoystickGeometry::SetUpGeometry(engine::GameObject* self) {
    handleRange = std::fabs(handleRange);
    deadZone = std::fabs(deadZone);
    baseRect = engine::RectTransform::Of(self);
    canvas = self->GetComponentInParent<engine::Canvas>();
    if (!canvas) engine::Log::Error("The Joystick is not placed inside a canvas");
    // With the pivot in the middle, the background's position is its centre, which DragTo takes as
    // the zero point.
    if (engine::RectTransform* bg = background.get()) bg->SetPivot({0.5f, 0.5f});
    if (engine::RectTransform* h = handle.get()) {
        h->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        h->SetPivot({0.5f, 0.5f});
        h->SetAnchoredPosition(engine::Vector2::zero());
    }
}

void JoystickGeometry::DragTo(const engine::PointerEventData& eventData) {
    engine::Canvas* c = canvas.get();
    engine::RectTransform* bg = background.get();
    // Without a canvas (logged on the first frame) or a background nothing can be measured.
    if (!c || !bg) return;
    cam = c->drawsThroughCamera() ? c->eventCamera() : nullptr;
    engine::Camera* camera = cam.get();
    const engine::Vector2 centre =
        engine::RectTransformUtility::WorldToScreenPoint(camera, bg->transform()->position());
    // Half sizes in canvas units. Multiplied by the canvas scale they become pixels: a width of
    // 200 at scale 2 gives a radius of 200 pixels, so a pointer 100 pixels to the right reads 0.5.
    // A background without width or height reads 0 on that axis.
    const engine::Vector2 radius{bg->rect().width / 2, bg->rect().height / 2};
    const float scale = c->rootCanvas()->scaleFactor();
    const engine::Vector2 offset = eventData.position - centre;
    input = {radius.x > 0 ? offset.x / (radius.x * scale) : 0.0f,
             radius.y > 0 ? offset.y / (radius.y * scale) : 0.0f};
    // Cut before the length is taken, so movement across the allowed axis counts neither towards
    // the dead zone nor towards the clamp.
    if (axisOptions == AxisOptions::Vertical) input.x = 0;
    if (axisOptions == AxisOptions::Horizontal) input.y = 0;
    const float magnitude = input.magnitude();
    const engine::Vector2 normalised = magnitude > 0.00001f ? input / magnitude : engine::Vector2::zero();
    // May change input, so it must come before the handle is placed; otherwise the handle could
    // leave the circle.
    HandleInput(magnitude, normalised, radius, camera);
    if (engine::RectTransform* h = handle.get())
        h->SetAnchoredPosition({input.x * radius.x * handleRange, input.y * radius.y * handleRange});
}

void JoystickGeometry::HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2,
                                   engine::Camera*) {
    // With a dead zone of 0.2, a length of 0.2 becomes zero and 0.21 passes unchanged, without
    // rescaling. A length of 1.5 is cut to 1 in the same direction.
    if (magnitude <= deadZone)
        input = engine::Vector2::zero();
    else if (magnitude > 1)
        input = normalised;
}

void JoystickGeometry::CentreHandle() {
    if (engine::RectTransform* h = handle.get()) h->SetAnchoredPosition(engine::Vector2::zero());
}

// With both axes on, the circle is split into eight sectors of 45 degrees, using the angle from
// straight up (0 to 180). The horizontal reading is 0 within 22.5 degrees of up or down, the
// vertical one within 22.5 degrees of sideways. Input (0.3, 0.9) lies about 18 degrees from up, so
// it snaps to 0 horizontally and 1 vertically.
float JoystickGeometry::SnapFloat(float value, AxisOptions snapAxis) const {
    if (value == 0) return 0;
    if (axisOptions != AxisOptions::Both) return Sign(value);
    float angle = 0;
    if (const float m = input.magnitude(); m > 0) {
        // Rounding could push the quotient just past 1, where acos gives NaN.
        const float cosine = std::fmax(-1.0f, std::fmin(1.0f, input.y / m));
        angle = std::acos(cosine) * kRadToDeg;
    }
    if (snapAxis == AxisOptions::Horizontal) return angle < 22.5f || angle > 157.5f ? 0.0f : Sign(value);
    return angle > 67.5f && angle < 112.5f ? 0.0f : Sign(value);
}

engine::Vector2 JoystickGeometry::ScreenPointToAnchoredPosition(engine::Vector2 screenPosition) const {
    const engine::RectTransform* base = baseRect.get();
    const engine::RectTransform* bg = background.get();
    if (!base || !bg) return engine::Vector2::zero();
    engine::Vector2 local;
    if (!engine::RectTransformUtility::RectangleContainsScreenPoint(base, screenPosition, cam.get()) ||
        !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(base, screenPosition, cam.get(),
                                                                          local))
        return engine::Vector2::zero();
    const engine::Vector2 size{base->rect().width, base->rect().height};
    // Adding pivot times size measures the point from the rectangle's lower left corner;
    // subtracting anchorMax times size then measures it from the anchor. With width 400, pivot 0.5
    // and anchor 0, a local x of -100 becomes 100.
    return local - engine::Vector2::Scale(bg->anchorMax(), size) +
           engine::Vector2::Scale(base->pivot(), size);
}

void JoystickGeometry::RemapGeometry(const engine::CloneMap& map) {
    map.Remap(background);
    map.Remap(handle);
    map.Remap(baseRect);
    map.Remap(canvas);
    map.Remap(cam);
}

}  // namespace game
