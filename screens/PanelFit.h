#pragma once
// Keeps a container inside the safe area of its canvas with a margin; with a backing image
// it marks a panel (the pause screen's panel, the settings, the heart offer, the game
// over, the popups): a panel larger than the room it has is scaled down (never
// up) about its centre. A scale that something else sets (a pop-in tween) is kept and the
// fit applied over it.
#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace game {

class PanelFit final : public engine::BehaviourT<PanelFit> {
public:
    // Canvas units kept free between the panel and each edge of the safe area.
    float margin = 24;
    // The width of the panel's frame in its own units: its content stays inside it.
    float frameInset = 0;

    // The largest scale, at most 1, at which a panel of `size` centred at `center` lies
    // inside `area` shrunk by `margin`.
    static float FitScale(engine::Rect area, engine::Vector2 center, engine::Vector2 size, float margin);

    // The fit is applied as soon as the panel shows and again every frame after.
    void OnEnable() override;
    void LateUpdate() override;
    void Fit();

private:
    engine::Vector3 base_{1, 1, 1};     // the scale before the fit
    engine::Vector3 written_{1, 1, 1};  // what the fit wrote last
    bool wrote_ = false;
};

}  // namespace game
