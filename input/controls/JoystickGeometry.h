#pragma once
// What the three on-screen joysticks share: a background rectangle with a handle that
// follows the finger inside it, the deflection in background radii, its dead zone, axis
// limit and snapped readings. The joysticks mix this into their own component base.
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "input/controls/AxisOptions.h"

namespace engine {
class CloneMap;
class GameObject;
}  // namespace engine

namespace game {

class JoystickGeometry {
public:
    virtual ~JoystickGeometry() = default;

    // Background radii the handle travels; kept as an absolute value.
    float handleRange = 1;
    // Deflections of this length or less read as zero; kept as an absolute value.
    float deadZone = 0;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    engine::Ref<engine::RectTransform> background;
    engine::Ref<engine::RectTransform> handle;
    // Taken on the first frame.
    engine::Ref<engine::RectTransform> baseRect;
    engine::Ref<engine::Canvas> canvas;
    // None for overlay canvases.
    engine::Ref<engine::Camera> cam;
    // The deflection, each component in background radii.
    engine::Vector2 input;
    bool processing = false;

    // Readings, snapped when asked; what is posted is the raw `input`.
    float Horizontal() const { return snapX ? SnapFloat(input.x, AxisOptions::Horizontal) : input.x; }
    float Vertical() const { return snapY ? SnapFloat(input.y, AxisOptions::Vertical) : input.y; }
    engine::Vector2 Direction() const { return {Horizontal(), Vertical()}; }

    float HandleRange() const { return handleRange; }
    void SetHandleRange(float v);
    float DeadZone() const { return deadZone; }
    void SetDeadZone(float v);
    AxisOptions GetAxisOptions() const { return axisOptions; }
    void SetAxisOptions(AxisOptions v) { axisOptions = v; }
    bool SnapX() const { return snapX; }
    void SetSnapX(bool v) { snapX = v; }
    bool SnapY() const { return snapY; }
    void SetSnapY(bool v) { snapY = v; }

    // Clamps the deflection to the unit circle; the dead zone is measured before clamping.
    virtual void HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2 radius,
                             engine::Camera* camera);

protected:
    // First frame: absolute settings, own rectangle and canvas, centred handle.
    void SetUpGeometry(engine::GameObject* self);
    // A pointer down or drag at the event's position.
    void DragTo(const engine::PointerEventData& eventData);
    // The handle back in the middle (after a pointer up).
    void CentreHandle();
    // A screen point on the joystick's own rectangle, relative to its background's anchor;
    // (0, 0) off the rectangle.
    engine::Vector2 ScreenPointToAnchoredPosition(engine::Vector2 screenPosition) const;
    void RemapGeometry(const engine::CloneMap& map);

private:
    float SnapFloat(float value, AxisOptions snapAxis) const;
};

}  // namespace game
