#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/scene/SceneBuilders.h"
#include "game/scene/SceneParts.h"
#include "input/controls/ButtonInput.h"
#include "input/controls/EventSystemCtrl.h"
#include "input/controls/InputButton.h"
#include "input/controls/InputOneAxis.h"
#include "input/controls/InputPositionPad.h"
#include "input/game/ControlLayout.h"
#include "input/game/HowToPlaySwitcher.h"
#include "input/game/PadController.h"

namespace game {

using engine::GameObject;
using engine::Vector2;

namespace {

// The held piece crosses the 15.75-unit-wide field in about two seconds of holding.
constexpr float kBlockMoveDist = 0.15f;

// Two rows of thumb-sized buttons along the bottom of a portrait screen, the left thumb
// moving and turning the piece, the right one dropping, flipping and turning the bowl.
// The middle stays clear for the head and the bowl.
const Vector2 kBottom{0.5f, 0};
constexpr float kRowLow = 120, kRowHigh = 300;
constexpr float kOuterX = 450, kInnerX = 280;
constexpr float kButtonSize = 150, kDropSize = 170;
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
    GameObject* move = scene::UiNode("Move", parent, kBottom, {-(kOuterX + kInnerX) / 2, kRowLow},
                                     {kOuterX - kInnerX + kButtonSize, kButtonSize});
    const float half = (kOuterX - kInnerX) / 2;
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

void OnScreenControls(SceneContext& ctx) {
    // Under the rest of the overlay, so its own buttons stay on top of the field pad.
    GameObject* controls = scene::UiFill("Controls", ctx.gameplayCanvas);
    controls->transform().SetAsFirstSibling();
    FieldPad(controls);
    // The row layout (the default); the stick layout is its alternative.
    GameObject* row = scene::UiFill("RowControls", controls);
    MoveAxis(row);
    Button(row, "BlockL", "btn_rot_left", kBottom, {-kOuterX, kRowHigh});
    Button(row, "BlockR", "btn_rot_right", kBottom, {-kInnerX, kRowHigh});
    Button(row, "BowlL", "btn_bowl_left", kBottom, {kInnerX, kRowHigh});
    Button(row, "BowlR", "btn_bowl_right", kBottom, {kOuterX, kRowHigh});
    Button(row, "Flip", "btn_flip", kBottom, {kInnerX, kRowLow});
    Button(row, "Drop", "btn_drop", kBottom, {kOuterX, kRowLow}, kDropSize);
    GameObject* stick = BuildStickControls(controls);
    // Shows the stored choice; the settings and the driver reach it by name.
    GameObject* chooser = GameObject::Create(ControlLayout::kObjectName);
    chooser->SetActive(false);
    auto* layout = chooser->AddComponent<ControlLayout>();
    layout->row = row;
    layout->stick = stick;
    chooser->SetActive(true);
    // Below the hearts, clear of the reward button.
    Button(controls, "ToggleEsc", "btn_pause", {0, 1}, {90, -300}, 110);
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
