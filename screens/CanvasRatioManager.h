#pragma once
// Fits a canvas and the main camera to tall phone screens, on its first frame: a screen
// taller than 16:9 matches the canvas to its width and sets the camera's orthographic size
// so that it shows `shownWidth` world units across; any other screen matches the canvas to
// its height and leaves the camera alone. (The game's canvases scale by the screen's
// shorter side, on which the match value has no effect; the camera fit is what counts.)
#include "engine/core/Behaviour.h"

namespace game {

class CanvasRatioManager : public engine::BehaviourT<CanvasRatioManager> {
public:
    static constexpr float kTallRatio = 16.0f / 9.0f;
    // World units across the screen on tall screens. The default is that of a field about
    // six units wide; the scene sets the width of its own field.
    float shownWidth = 5.99903f;

    // The orthographic size that shows `shownWidth` units across a width x height screen.
    static float OrthographicSizeFor(float width, float height, float shownWidth);

    // The field's view on this screen: the camera shows `fieldSize` (its orthographic size on
    // a 9:16 screen) or, on a taller screen, enough height to show `shownWidth` across.
    static float FieldOrthographicSize(float fieldSize);

    void Start() override;
};

}  // namespace game
