/*
 * Turns each drag into a posted value and a step of the picture. The posted value is the delta
 * times the sensitivity, while the picture moves by the raw delta, negated and damped by Shrink.
 * The offset gathers in currentValue, wraps around, and reaches the shader through a material that
 * Target() makes on first use.
 */
#include "input/controls/InputScrollWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Material.h"
#include "engine/ui/Shader.h"

namespace game {

int InputScrollWheel::ScrollValueId() {
    static const int id = engine::Shader::PropertyToID("_ScrollValue");
    return id;
}

// The step levels off exponentially, so a fast flick cannot jump far: x = 10 gives about 0.073, x
// = 50 about 0.253, and a negative x the same amounts below zero.
float InputScrollWheel::Shrink(float x) {
    float sign = x > 0 ? 1.0f : (x < 0 ? -1.0f : 0.0f);
    return 0.4f * (1.0f - std::exp(-std::fabs(x) / 50.0f)) * sign;
}

void InputScrollWheel::OnDrag(engine::PointerEventData& eventData) {
    const engine::Vector2 d = eventData.delta;
    switch (axis) {
        case AxisOptions::Vertical:
            PostValue(InputState::Input, d.y * sensitivity.y);
            Scroll({0, -d.y});
            break;
        case AxisOptions::Horizontal:
            PostValue(InputState::Input, d.x * sensitivity.x);
            Scroll({-d.x, 0});
            break;
        case AxisOptions::Both:
            PostValue(InputState::Input, engine::Vector2(d.x * sensitivity.x, d.y * sensitivity.y));
            Scroll({-d.x, -d.y});
            break;
    }
}

void InputScrollWheel::Scroll(engine::Vector2 step) {
    // Keeps the fraction only, so the offset runs on in a circle: 1.02 becomes 0.02 and -0.05
    // becomes 0.95.
    auto wrap = [](float v) { return std::clamp(v - std::floor(v), 0.0f, 1.0f); };
    currentValue.x = wrap(currentValue.x + Shrink(step.x));
    currentValue.y = wrap(currentValue.y + Shrink(step.y));
    // The offset has already advanced here, so it is kept even when there is no graphic or
    // material to show it.
    if (engine::Graphic* g = Target(); g && g->material())
        g->material()->SetVector(ScrollValueId(), engine::Vector4(currentValue.x, currentValue.y, 0, 0));
}

engine::Graphic* InputScrollWheel::Target() {
    if (!target) target = gameObject()->GetComponent<engine::Graphic>();
    engine::Graphic* g = target.get();
    if (g && !materialMade_) {
        // Its own material, so scrolling this wheel moves no other picture.
        materialMade_ = true;
        g->SetMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Hidden/InputScrollView")));
    }
    return g;
}

void InputScrollWheel::Release() {
    // The released value has the same type as the one OnDrag posts for this axis setting: a vector
    // for Both, a float otherwise.
    if (axis == AxisOptions::Both)
        PostValue(InputState::Release, engine::Vector2::zero());
    else
        PostValue(InputState::Release, 0.0f);
}

void InputScrollWheel::OnEnable() {
    currentValue = engine::Vector2::zero();
}

bool InputScrollWheel::Display() const {
    return gameObject()->activeInHierarchy();
}
void InputScrollWheel::SetDisplay(bool show) {
    gameObject()->SetActive(show);
}

void InputScrollWheel::RemapReferences(const engine::CloneMap& map) {
    InputBase::RemapReferences(map);
    map.Remap(target);
    // The next Target() call that finds a graphic makes a new material for it.
    materialMade_ = false;
}

}  // namespace game
