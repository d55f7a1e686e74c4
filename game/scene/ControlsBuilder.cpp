#include <functional>
#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/scene/SceneBuilders.h"
#include "game/scene/SceneParts.h"
#include "game/scene/Tuning.h"
#include "input/controls/ButtonInput.h"
#include "input/controls/EventSystemCtrl.h"
#include "input/controls/InputButton.h"
#include "input/controls/InputOneAxis.h"
#include "input/controls/InputPositionPad.h"
#include "input/game/ControlLayout.h"
#include "input/game/HowToPlaySwitcher.h"
#include "input/game/PadController.h"
#include "screens/ColumnAnchor.h"

namespace game {

using engine::GameObject;
using engine::Vector2;

namespace {

// The held piece crosses the 15.75-unit-wide field in about two seconds of holding.
constexpr float kBlockMoveDist = 0.15f;

// Two rows of thumb-sized buttons at the bottom corners, the left thumb moving and turning
// the piece, the right one dropping, flipping and turning the bowl. Each thumb's buttons
// form a cluster in its side of the screen layout (see ColumnAnchor): the screen's bottom
// corners on a phone, the side columns' beside the field on a wide screen. The middle
// stays clear for the head and the bowl. Positions are from the cluster's outer corner.
constexpr float kRowLow = 120, kRowHigh = 300;
constexpr float kOuterX = 90, kInnerX = 260;
constexpr float kButtonSize = 150, kDropSize = 170;
constexpr Vector2 kClusterSize{430, 400};
// Everything above the button rows is the play field, where a finger moves the piece.
constexpr float kFieldBottom = 400;

engine::Image* ControlImage(const std::string& name, GameObject* parent, std::string_view art, Vector2 anchor,
                            Vector2 position, float size) {
    engine::Image* image = scene::UiImage(name, parent, std::string("controls/") + std::string(art), anchor,
                                          position, {size, size});
    image->raycastTarget = true;
    return image;
}

InputButton* Button(GameObject* parent, const std::string& action, std::string_view art, Vector2 anchor,
                    Vector2 position, float size = kButtonSize) {
    GameObject* go = ControlImage(action + "Button", parent, art, anchor, position, size)->gameObject();
    auto* button = go->AddComponent<InputButton>();
    button->key = action;
    return button;
}

// Left and right halves of one axis: holding both reads 0.
void MoveAxis(GameObject* parent) {
    GameObject* move = scene::UiNode("Move", parent, {0, 0}, {(kOuterX + kInnerX) / 2, kRowLow},
                                     {kInnerX - kOuterX + kButtonSize, kButtonSize});
    const float half = (kInnerX - kOuterX) / 2;
    auto* left = ControlImage("MoveLeft", move, "btn_move_left", {0.5f, 0.5f}, {-half, 0}, kButtonSize)
                     ->gameObject()
                     ->AddComponent<ButtonInput>();
    auto* right = ControlImage("MoveRight", move, "btn_move_right", {0.5f, 0.5f}, {half, 0}, kButtonSize)
                      ->gameObject()
                      ->AddComponent<ButtonInput>();
    // Added after its buttons, so a frame's holds land in that frame's post.
    auto* axis = move->AddComponent<InputOneAxis>();
    axis->key = "BlockMoveLR";
    axis->buttons = {{left, -1.0f}, {right, 1.0f}};
}

void FieldPad(GameObject* parent) {
    GameObject* go = GameObject::Create("FieldPad", parent);
    auto* rect = engine::RectTransform::Of(go);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({0, kFieldBottom});
    rect->SetOffsetMax({0, 0});
    go->AddComponent<engine::Image>();  // invisible, but it takes the touches
    go->AddComponent<InputPositionPad>()->key = "Drag";
}

// The height above the field's bottom, as a fraction of the field, under which the controls
// keep when they lie over the field: the underside of the lower of the two bowls at rest.
float BowlUndersideInField() {
    const float half = tuning::kCameraOrthographicSize;
    float underside = half;
    for (const char* art : {"bowl/bowl_normal", "bowl/bowl_hard"}) {
        auto sprite = scene::Art(art);
        const float bottom = sprite ? sprite->bounds().yMin() * tuning::kBowlScale : 0;
        underside = std::min(underside, tuning::kHeadPosition.y + tuning::kBowlHeight + bottom);
    }
    // A little air between a button's top and the bowl.
    return std::max(0.0f, (underside + half) / (2 * half) - 0.004f);
}

}  // namespace

GameObject* ControlCluster(const std::string& name, GameObject* parent, bool right, Vector2 size) {
    const Vector2 corner{right ? 1.0f : 0.0f, 0};
    GameObject* cluster = scene::UiNode(name, parent, corner, {0, 0}, size);
    engine::RectTransform::Of(cluster)->SetPivot(corner);
    engine::RectTransform::Of(cluster)->SetAnchoredPosition({0, 0});
    auto* anchor = cluster->AddComponent<ColumnAnchor>();
    anchor->area = right ? ColumnAnchor::Area::Right : ColumnAnchor::Area::Left;
    anchor->anchor = corner;
    anchor->underFieldFraction = BowlUndersideInField();
    return cluster;
}

namespace {

void OnScreenControls(SceneContext& ctx) {
    // Under the rest of the overlay, so its own buttons stay on top of the field pad.
    GameObject* controls = scene::UiFill("Controls", ctx.gameplayCanvas);
    controls->transform().SetAsFirstSibling();
    FieldPad(controls);
    // The row layout (the default); the stick layout is its alternative.
    GameObject* row = scene::UiFill("RowControls", controls);
    GameObject* left = ControlCluster("LeftCluster", row, false, kClusterSize);
    GameObject* right = ControlCluster("RightCluster", row, true, kClusterSize);
    const Vector2 bl{0, 0}, br{1, 0};
    MoveAxis(left);
    Button(left, "BlockL", "btn_rot_left", bl, {kOuterX, kRowHigh});
    Button(left, "BlockR", "btn_rot_right", bl, {kInnerX, kRowHigh});
    Button(right, "BowlL", "btn_bowl_left", br, {-kInnerX, kRowHigh});
    Button(right, "BowlR", "btn_bowl_right", br, {-kOuterX, kRowHigh});
    Button(right, "Flip", "btn_flip", br, {-kInnerX, kRowLow});
    Button(right, "Drop", "btn_drop", br, {-kOuterX, kRowLow}, kDropSize);
    GameObject* stick = BuildStickControls(controls);
    // Shows the stored choice; the settings and the driver reach it by name.
    GameObject* chooser = GameObject::Create(ControlLayout::kObjectName);
    chooser->SetActive(false);
    auto* layout = chooser->AddComponent<ControlLayout>();
    layout->row = row;
    layout->stick = stick;
    chooser->SetActive(true);
    // Below the hearts, clear of the reward button.
    InputButton* pause = Button(controls, "ToggleEsc", "btn_pause", {0, 1}, {90, -300}, 110);
    scene::Anchored(pause->gameObject(), ColumnAnchor::Area::Left, {0, 1}, {90, -300});
}

// The keyboard and gamepad pictures of the intro's how-to-play card swap with the device used.
void HowToPlay(GameObject* introCanvas) {
    if (!introCanvas) return;
    auto* switcher = introCanvas->AddComponent<HowToPlaySwitcher>();
    std::function<void(GameObject*)> visit = [&](GameObject* go) {
        if (go->name() == "HowToPlay") switcher->KeyTuto = go;
        if (go->name() == "HowToPlayPad") switcher->PadTuto = go;
        for (auto& child : go->children()) visit(child.get());
    };
    visit(introCanvas);
}

}  // namespace

void BuildControls(SceneContext& ctx) {
    GameObject* padObject = GameObject::Create("PadController");
    auto* pad = padObject->AddComponent<PadController>();
    pad->blockMoveDist = kBlockMoveDist;
    for (const ModeContent* mode : {&ctx.normal, &ctx.hard})
        if (mode->gameoverCanvas) pad->gameoverCanvases.emplace_back(mode->gameoverCanvas);

    if (ctx.gameplayCanvas) OnScreenControls(ctx);
    for (const ModeContent* mode : {&ctx.normal, &ctx.hard}) HowToPlay(mode->gameIntroCanvas);

    // A scene loaded later with its own event system leaves the first one working alone.
    if (ctx.scene)
        for (GameObject* root : ctx.scene->GetRootGameObjects())
            if (root->GetComponent<engine::EventSystem>() && !root->GetComponent<EventSystemCtrl>())
                root->AddComponent<EventSystemCtrl>();
}

}  // namespace game
