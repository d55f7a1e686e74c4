#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// How a canvas is placed: over the whole screen in pixels, or in front of a camera at a
// plane distance (filling that camera's view).
enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

// The root of a user-interface tree. A root canvas sizes its own rectangle to the screen
// (or to its camera's view) divided by the scale factor; everything below is laid out in
// those canvas units. Canvases draw above the world in ascending sorting order; a canvas
// nested in another is part of it unless it overrides the sorting.
class Canvas final : public ComponentT<Canvas, UIBehaviour> {
public:
    Canvas() = default;
    Canvas(const Canvas&) = default;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Used in ScreenSpaceCamera mode; without one the canvas behaves as an overlay.
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    int sortingOrder = 0;
    // A nested canvas with this set sorts (and draws) on its own.
    bool overrideSorting = false;
    float referencePixelsPerUnit = 100.0f;

    // Canvas units to screen pixels; a canvas scaler on the object drives it.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f) { scaleFactor_ = f > 0.0001f ? f : 0.0001f; }

    // The nearest active and enabled canvas on `object` or above it; null when none.
    static Canvas* Enclosing(GameObject* object);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The canvas this one sorts with: itself when it is a root or overrides the sorting.
    Canvas* sortingCanvas() const;
    // The camera screen points go through: the world camera of a root camera-mode canvas,
    // otherwise none.
    Camera* eventCamera() const;
    // True when the canvas is drawn through a camera (a set camera in camera mode).
    bool drawsThroughCamera() const;
    // The screen area the root canvas covers, in pixels.
    Rect pixelRect() const;

    // Places the root canvas's rectangle for a screen of `screen` pixels.
    void UpdateRootRect(Vector2 screen);

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override { map.Remap(worldCamera); }

private:
    float scaleFactor_ = 1.0f;
    Rect pixelRect_;
};

}  // namespace engine
