// The second on-screen layout for touch screens: a thumb stick on the left moving the held
// piece, and on the right the drop button with the turn and flip buttons on a circle
// around it.
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/scene/SceneBuilders.h"
#include "game/scene/SceneParts.h"
#include "input/controls/InputButton.h"
#include "input/controls/InputJoystickTwoAxis.h"
#include "input/layout/CircleLayoutElement.h"
#include "input/layout/CircleLayoutGroup.h"

namespace game {

using engine::GameObject;
using engine::Vector2;

namespace {

// Canvas units, from the outer bottom corner of each thumb's cluster (see ControlCluster).
// Both thumbs rest low at the sides; the middle stays as clear as the row layout leaves
// it, for the head and the bowl.
// The stick takes touches a little beyond its ring, so a thumb that slides off keeps it.
const Vector2 kStickAt{165, 270};
constexpr float kStickTouchSize = 400, kStickRingSize = 300, kStickKnobSize = 130;
// A light rest of the thumb moves nothing.
constexpr float kStickDeadZone = 0.2f;
// The drop button near the right edge, the other buttons on the half circle that faces
// the middle, from straight below it through its left to straight above it.
// The ring's top button stays under the bowl's underside on a 9:16 screen; the radius
// keeps neighbouring buttons (45 degrees apart) from touching.
const Vector2 kDropAt{-125, 236};
constexpr float kRingRadius = 172, kRingButtonSize = 120, kStickDropSize = 160;
constexpr float kRingFirstAngle = 90, kRingRange = 180;

void Stick(GameObject* parent) {
    GameObject* go = scene::UiNode("Stick", parent, {0, 0}, kStickAt, {kStickTouchSize, kStickTouchSize});
    auto* area = go->AddComponent<engine::Image>();
    area->color = engine::Color(1, 1, 1, 0);  // invisible, but it takes the touches
    area->raycastTarget = true;
    engine::Image* ring = scene::UiImage("Background", go, "controls/stick_base", {0.5f, 0.5f}, {0, 0},
                                         {kStickRingSize, kStickRingSize});
    engine::Image* knob = scene::UiImage("Handle", ring->gameObject(), "controls/stick_knob", {0.5f, 0.5f},
                                         {0, 0}, {kStickKnobSize, kStickKnobSize});
    // Set up before its creation hook, which makes the children under these keys.
    go->SetActive(false);
    auto* stick = go->AddComponent<InputJoystickTwoAxis>();
    stick->horizontalKey = "BlockMoveLR";
    // Only sideways counts: a bowl turning whenever the thumb drifts up or down plays
    // badly, so the bowl has its own buttons and the vertical child reads always 0.
    stick->axisOptions = AxisOptions::Horizontal;
    stick->deadZone = kStickDeadZone;
    stick->background = engine::RectTransform::Of(ring->gameObject());
    stick->handle = engine::RectTransform::Of(knob->gameObject());
    go->SetActive(true);
}

void RingButton(GameObject* parent, const std::string& action, std::string_view art, float size) {
    engine::Image* image =
        scene::UiImage(action + "Button", parent, std::string("controls/") + std::string(art), {0.5f, 0.5f},
                       {0, 0}, {size, size});
    image->raycastTarget = true;
    image->gameObject()->AddComponent<InputButton>()->key = action;
}

void ButtonCircle(GameObject* parent) {
    GameObject* go = scene::UiNode("ButtonCircle", parent, {1, 0}, kDropAt, {0, 0});
    auto* circle = go->AddComponent<CircleLayoutGroup>();
    circle->SetRadius(kRingRadius);
    // The first slot is at -startAngle; both ends of the half circle are used.
    circle->SetStartAngle(-kRingFirstAngle);
    circle->SetAngleRange(kRingRange);
    circle->SetLastElementAttachToEnd(true);
    RingButton(go, "Drop", "btn_drop", kStickDropSize);
    go->children().back()->AddComponent<CircleLayoutElement>()->SetIsCenter(true);
    // From below the drop button to above it: the bowl's turns low, the piece's high.
    RingButton(go, "BowlR", "btn_bowl_right", kRingButtonSize);
    RingButton(go, "BowlL", "btn_bowl_left", kRingButtonSize);
    RingButton(go, "Flip", "btn_flip", kRingButtonSize);
    RingButton(go, "BlockL", "btn_rot_left", kRingButtonSize);
    RingButton(go, "BlockR", "btn_rot_right", kRingButtonSize);
}

}  // namespace

GameObject* BuildStickControls(GameObject* controls) {
    GameObject* root = scene::UiFill("StickControls", controls);
    // Hidden until chosen, so its controls post nothing at start.
    root->SetActive(false);
    Stick(ControlCluster("StickCluster", root, false, {400, kStickAt.y + kStickTouchSize / 2}));
    ButtonCircle(
        ControlCluster("CircleCluster", root, true, {420, kDropAt.y + kRingRadius + kRingButtonSize / 2}));
    return root;
}

}  // namespace game
