#pragma once
// An orthographic 2D camera looking down +z from its object's position. It shows a
// world box of 2 * orthographicSize units high (width by the viewport's aspect) in the
// viewport `rect`, given in fractions of the screen. Screen points are pixels with the
// origin at the bottom-left; their z is the distance in front of the camera.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public BehaviourT<Camera> {
public:
    float orthographicSize = 5.0f;
    Color backgroundColor = Color::FromHex(0x314D79);
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Viewport in screen fractions (x, y, width, height).
    Rect rect = Rect(0, 0, 1, 1);
    // Cameras draw in ascending depth.
    float depth = 0;

    // The first enabled camera tagged "MainCamera" in an active object; null if none.
    static Camera* main();
    // Enabled cameras in active objects, in ascending depth (then enable order).
    static std::vector<Camera*> allCameras();

    // The viewport in pixels of a screen of the given size (the current screen by default).
    Rect pixelRect() const;
    Rect pixelRect(Vector2 screenSize) const;
    float aspect() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // With an explicit screen size (drawing offscreen at another size).
    Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenSize) const;
    Vector3 ScreenToWorldPoint(Vector3 screen, Vector2 screenSize) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 ToLocal(Vector3 world) const;
    Vector3 FromLocal(Vector3 local) const;
    uint64_t enableIndex_ = 0;
    friend class Renderer;
};

}  // namespace engine
