/*
 * Assembles the title scene from nodes, sprites, colliders and animators, with a flag choosing the
 * art and the wiring of each mode. BuildTitleScreen makes the world objects; BuildTitleLogos then
 * finds the start piece by its child index and pins canvas text to it, so it has to run once the
 * screens and the title canvas are in the SceneContext. BuildSkipButton and BuildFrontDoorOverlays
 * put their parts on canvases of their own and hand what others need back through the context.
 * Several objects are built inactive and wait for other code to show them.
 */
#include "game/scene/TitleBuilder.h"

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scene/IntroClips.h"
#include "game/scene/SceneBuilders.h"
#include "game/scene/SceneParts.h"
#include "game/scene/Tuning.h"
#include "gameplay/GoldWatermelonSpriteChanger.h"
#include "screens/DevTools.h"
#include "screens/GameStartButton.h"
#include "screens/GameStartButton_hardMode.h"
#include "screens/Guz.h"
#include "screens/IntroGameStarter.h"
#include "screens/IntroHitRelay.h"
#include "screens/IntroSkip.h"
#include "screens/LocalizedText.h"
#include "screens/MainScreen.h"
#include "screens/MainScreen_hardMode.h"
#include "screens/Main_Watermelon.h"
#include "screens/SteamAchievement.h"

namespace game {

using engine::GameObject;
using engine::Vector2;

namespace {

using scene::kInk;

// Higher values go in front. The gaps leave room for neighbours: the jack-o'-lantern uses
// kTitleMelon + 1 = 1, still behind the start piece at 5, and the landing puff kProps + 1 = 11.
enum TitleOrder { kTitleBackground = -100, kTitleMelon = 0, kStartPieceOrder = 5, kProps = 10, kFlash = 30 };

// A clip that is not found is left out and the later ones move up, so a position in the result
// does not identify a sound. The list is the same for both modes.
std::vector<engine::AudioClipPtr> EventSounds() {
    std::vector<engine::AudioClipPtr> out;
    for (const char* name : {"whoopSound", "smashSound", "blockOut", "hitSound", "drop"})
        if (auto clip = scene::Clip(name)) out.push_back(clip);
    return out;
}

// The start piece is a level-0 piece: its outline, else a box around its art.
void AddStartCollider(GameObject* start, bool hard) {
    auto* collider = start->AddComponent<engine::PolygonCollider2D>();
    // The sprite has to be on the object already, because the fallback box is sized from it;
    // StartPiece creates the sprite object before calling here.
    const auto* renderer = start->GetComponent<engine::SpriteRenderer>();
    scene::SetPieceOutline(collider, hard, 0, renderer ? renderer->sprite : nullptr);
}

// 1: the watermelon (pumpkin); its child 0 carries the gold-look changer.
void TitleMelon(GameObject* screen, bool hard) {
    // Created straight after the background, which gives it index 1 on the screen.
    GameObject* melon = GameObject::Create("TitleWatermelon", screen);
    melon->transform().SetLocalPosition(intro::kTitleMelonPosition);
    auto* body = melon->AddComponent<engine::Rigidbody2D>();
    if (hard) {
        // A kinematic body is not moved by gravity or forces. The pumpkin also gets no tag,
        // collider or Main_Watermelon, since the hard screen has no fall trigger to meet.
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    } else {
        // Moved by the intro's clip; dynamic so that it meets the fall trigger.
        body->SetGravityScale(0);
        melon->SetTag("IntroMelon");
        melon->AddComponent<engine::CircleCollider2D>()->SetRadius(intro::kTitleMelonRadius);
        melon->AddComponent<Main_Watermelon>();
    }
    // The scale of 1.6 sits on this child and not on the melon node, so the collider radius set
    // above is not multiplied by it.
    GameObject* sprite =
        scene::SpriteObject("Sprite", melon, hard ? "head/pumpkin_whole" : "head/watermelon_whole", {0, 0, 0},
                            tuning::kHeadScale, kTitleMelon);
    if (!hard) {
        sprite->AddComponent<GoldWatermelonSpriteChanger>()->changeSprite =
            scene::Art("head/watermelon_gold");
        // The rest of the function is only for the pumpkin, whose changer works through an
        // animator instead of a replacement sprite.
        return;
    }
    // As a child of the pumpkin sprite it inherits the scale of 1.6, so its own scale stays 1 and
    // the two pictures keep the same proportions. One order higher puts it in front once shown.
    GameObject* jack =
        scene::SpriteObject("JackOLantern", sprite, "head/pumpkin_jack", {0, 0, 0}, 1, kTitleMelon + 1);
    jack->SetActive(false);
    auto* animator = sprite->AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "MainScreen_hardMode_Pumpkin";
    // The clip is given the same scale as the sprite above; change both together.
    controller->AddState("Idle", intro::PumpkinIdle(tuning::kHeadScale));
    animator->SetRuntimeAnimatorController(controller);
    sprite->AddComponent<GoldWatermelonSpriteChanger_HardMode>()->AnimatorComp = animator;
}

// 2: the start piece.
GameObject* StartPiece(GameObject* screen, bool hard) {
    GameObject* start = scene::SpriteObject("StartPiece", screen, hard ? "pieces/hard_0" : "pieces/normal_0",
                                            intro::kStartPiecePosition, 1.0f, kStartPieceOrder);
    // Without gravity the piece hangs at its place until something else moves it.
    start->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    AddStartCollider(start, hard);
    // The hard piece has no GameStartButton, so its sounds, the hit relay and the later hitVFX
    // wiring belong to the normal mode alone.
    if (hard) {
        start->AddComponent<GameStartButton_hardMode>();
        return start;
    }
    auto* button = start->AddComponent<GameStartButton>();
    button->dropSound = scene::Clip("drop");
    button->hitSound = scene::Clip("hitSound");
    start->AddComponent<IntroHitRelay>();
    return start;
}

std::shared_ptr<engine::AnimatorController> TitleController(bool hard) {
    // The hard intro is a single state. The normal one has a second state for the fall, so that
    // the fall can start separately from the intro clip.
    if (hard) return scene::TriggeredController("MainScreen_hardMode", {{kIntroState, intro::HardIntro()}});
    return scene::TriggeredController(
        "MainScreen", {{kIntroState, intro::NormalIntro()}, {kFallState, intro::NormalFall()}});
}

}  // namespace

// The first three children must be created in the order background, melon, start piece:
// BuildTitleLogos takes child 2 as the start piece, and an object inserted before it would get the
// hint pinned to it instead.
GameObject* BuildTitleScreen(bool hard) {
    GameObject* screen = GameObject::Create(hard ? "MainScreen_hardMode" : "MainScreen");
    screen->transform().SetLocalPosition(tuning::kTitleScreenPosition);
    screen->AddComponent<engine::AudioSource>()->SetClip(scene::Clip("scream"));
    if (hard) {
        auto* behaviour = screen->AddComponent<MainScreen_hardMode>();
        behaviour->whoopSound = scene::Clip("whoopSound");
        behaviour->smashSound = scene::Clip("smashSound");
        behaviour->eventSounds = EventSounds();
    } else {
        screen->AddComponent<MainScreen>()->eventSounds = EventSounds();
    }
    screen->AddComponent<IntroGameStarter>();
    screen->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(TitleController(hard));

    // The offset undoes the node's own shift: the node stands at (-2.6, 38.4), and adding (2.6,
    // 1.6) puts the art at (0, 40), the middle of the title view. Children inherit the scale of
    // 2.2, so the underside's -7.95 becomes about 17.5 units below that middle.
    GameObject* background =
        scene::SpriteObject("TitleBackground", screen, hard ? "bg/title_hard" : "bg/title_normal",
                            tuning::kTitleArtOffset, 2.2f, kTitleBackground);
    // The title stands on an island in the sky: its underside hangs over the sky the camera
    // passes on its way down to the field (the art's top colour).
    scene::SpriteObject("Underside", background, hard ? "bg/title_hard_under" : "bg/title_normal_under",
                        {0, -7.95f, 0}, 1, kTitleBackground);
    scene::Surround(background, engine::Color::FromHex(hard ? 0x1F1638 : 0x8FD3FF), nullptr);
    TitleMelon(screen, hard);
    GameObject* start = StartPiece(screen, hard);

    if (hard) {
        // 3: the white flash the hard-mode intro cuts to the play field under.
        GameObject* flash =
            scene::SpriteObject("Flash", screen, "fx/flash", intro::kTitleMelonPosition, 0.5f, kFlash);
        flash->SetActive(false);
        // Everything below is for the normal mode, so the hard screen ends with the flash as child
        // 3.
        return screen;
    }
    // 3: the hit effect where the start piece meets the watermelon.
    GameObject* vfx = scene::SpriteObject("HitVFX", screen, "fx/hit_burst", intro::kHitPoint,
                                          GameStartButton::kRestScale, kProps);
    vfx->SetActive(false);
    // Wired here because the effect is created after the start piece. In this branch StartPiece
    // has certainly added the component.
    start->GetComponent<GameStartButton>()->hitVFX = vfx;
    // 4: the area below the title that makes the knocked watermelon fall.
    GameObject* trigger = GameObject::Create("MainFallTrigger", screen);
    trigger->SetTag("Main_FallTrigger");
    trigger->transform().SetLocalPosition(intro::kFallTriggerPosition);
    auto* box = trigger->AddComponent<engine::BoxCollider2D>();
    box->SetSize({intro::kFallTriggerWidth, intro::kFallTriggerHeight});
    // As a trigger the box reports the overlap without stopping the melon, which passes through
    // instead of landing on it.
    box->SetIsTrigger(true);
    // 5, 6: the watermelon falling to the play field, and the puff of its landing.
    GameObject* falling = scene::SpriteObject("FallingMelon", screen, "head/watermelon_whole", {0, 0, 0},
                                              tuning::kHeadScale, kProps);
    falling->SetActive(false);
    // Over the crack of the field's head.
    const engine::Vector3 crack{tuning::kHeadPosition.x - tuning::kTitleScreenPosition.x,
                                tuning::kHeadPosition.y + 3 - tuning::kTitleScreenPosition.y, 0};
    // The position is relative to the screen node: x is 0 + 2.6 = 2.6 and y is -8 + 3 - 38.4 =
    // -43.4, which is (0, -5) in the world. Its order is one above the falling melon, so the puff
    // covers the landing.
    GameObject* puff = scene::SpriteObject("LandingPuff", screen, "fx/fog", crack, 1, kProps + 1);
    puff->SetActive(false);
    return screen;
}

void BuildTitleLogos(SceneContext& ctx) {
    GameObject* canvas = ctx.mainScreenCanvas;
    if (!canvas) return;
    for (const ModeContent* mode : {&ctx.normal, &ctx.hard}) {
        // A mode whose screen has not been built gets no logo, hint or records, and the other mode
        // is still handled.
        if (!mode->mainScreen) continue;
        // Both modes share one canvas, so the suffix keeps their node names apart.
        const std::string suffix = mode->hard ? "_hard" : "_normal";
        // The ribbon of the title art spans about 12 x 2.9 units.
        const engine::Vector3 ribbon{tuning::kTitleArtOffset.x + intro::kRibbonOnArt.x,
                                     tuning::kTitleArtOffset.y + intro::kRibbonOnArt.y, 0};
        GameObject* logo = scene::Pinned("Logo" + suffix, canvas, mode->mainScreen, ribbon);
        engine::Text* name = scene::UiText("Title", logo, "Melon Bowl", 124, {0.5f, 0.5f}, {0, 0}, {800, 180},
                                           engine::TextAnchor::MiddleCenter, scene::kCream);
        name->fontStyle = engine::Text::FontStyle::Bold;
        name->outlineColor = kInk;
        name->outlineWidth = 12;
        name->outlineOffset = {0, -4};
        // Under the start piece, clear of the watermelon below it.
        GameObject* start = engine::ChildObjectAt(mode->mainScreen, 2);
        // The offset is measured from the start piece, not from the screen node as for the logo
        // and the records.
        GameObject* hint = scene::Pinned("StartHint" + suffix, canvas, start, {0, -1.9f, 0});
        // The table entry and the English literal below are chosen by the same flag and have to
        // stay in step.
        const char* entry = mode->hard ? "title.startHintHard" : "title.startHint";
        engine::Text* text = scene::Localized(
            scene::OverArt(scene::UiText(
                "Text", hint,
                mode->hard ? "Tap the ghost to start... if you dare!" : "Tap the chick to start!", 54,
                {0.5f, 0.5f}, {0, 0}, {900, 90}, engine::TextAnchor::MiddleCenter, engine::Color::white())),
            entry);
        // The animator sits on the text and not on the hint node, so the pulse leaves the pinned
        // placement alone.
        auto* animator = text->gameObject()->AddComponent<engine::Animator>();
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->name = "StartHint";
        controller->AddState("Pulse", intro::HintPulse());
        animator->SetRuntimeAnimatorController(controller);
        // The records of the mode, between the hint and the watermelon.
        AddRecordsDisplay(scene::Pinned("Records" + suffix, canvas, mode->mainScreen,
                                        {tuning::kTitleArtOffset.x, tuning::kTitleArtOffset.y + 1.1f, 0}),
                          {0.5f, 0.5f}, {0, 0});
    }
}

void BuildSkipButton(SceneContext& ctx) {
    GameObject* canvas = scene::UiCanvas("SkipCanvas", 25);
    engine::Button* button = scene::UiButton("SkipBtn", canvas, "ui/button_skip", "Skip", {1, 0}, {-250, 140},
                                             {360, 120}, [] { SkipIntro(); });
    // The label is looked up by name. If there is none, the button still works and only the table
    // text is not attached.
    if (engine::Transform* label = button->transform()->Find("Label"))
        label->gameObject()->AddComponent<TableTextOnEnable>()->entry = "UI_Skip";
    // Kept in the context so that other code can show the button, which starts hidden.
    ctx.skipBtn = button->gameObject();
    ctx.skipBtn->SetActive(false);
}

namespace {

void DevPanel() {
    GameObject* tools = scene::UiCanvas("DevTools", 90);
    auto* dev = tools->AddComponent<DevTools>();
    // The callbacks below capture this reference and test it before use, so a press does nothing
    // once it is empty.
    engine::Ref<DevTools> ref = dev;
    // 0: the panel.
    GameObject* panel = scene::UiNode("DevPanel", tools, {0.5f, 0.5f}, {0, 0}, {1000, 760});
    scene::UiPanel("Back", panel, {0.1f, 0.08f, 0.06f, 0.85f});
    scene::UiText("Title", panel, "Developer tools (F12)", 44, {0.5f, 1}, {0, -50}, {900, 70});
    scene::UiButton("QuickStart", panel, "ui/button_wide", "Quick start", {0.5f, 1}, {0, -150}, {420, 110},
                    [ref] {
                        if (ref) ref->QuickStart();
                    });
    scene::UiText("NextLabel", panel, "Next piece", 34, {0.5f, 1}, {0, -250}, {900, 50});
    scene::UiText("NameLabel", panel, "Name panel", 34, {0.5f, 1}, {0, -470}, {900, 50});
    // Two blocks of buttons, five to a row. Level 7 has column 2 and row 1, so x is 0, its "Next"
    // button is at -320 - 90 = -410 and its "Name" button at -540 - 90 = -630. An eleventh level
    // would start a third row at -500, running into the "Name panel" label at -470.
    for (int level = 0; level < tuning::kLevelCount; ++level) {
        const std::string n = std::to_string(level);
        const float x = (float(level % 5) - 2) * 170;
        // The division is done on integers before the cast, so levels 0 to 4 give 0 and levels 5
        // to 9 give 90.
        const float row = float(level / 5) * 90;
        scene::UiButton("Next" + n, panel, "ui/button_round", n, {0.5f, 1}, {x, -320 - row}, {80, 80},
                        [ref, n] {
                            // The level number is captured by copy, because n ends with each pass
                            // of the loop while the callback stays.
                            if (ref) ref->SetNextBlockIndex(n);
                        });
        scene::UiButton("Name" + n, panel, "ui/button_round", n, {0.5f, 1}, {x, -540 - row}, {80, 80},
                        [ref, n] {
                            if (ref) ref->test(n);
                        });
    }
    // Closed with F12 again, which the panel leaves to DevTools.
    scene::Modal(panel);
    // Only the panel is hidden. DevTools sits on the canvas above it, which stays active.
    panel->SetActive(false);
}

void AchievementToast(SceneContext& ctx) {
    GameObject* toast = scene::UiCanvas("AchievementToast", 95);
    toast->AddComponent<Guz>();
    GameObject* card =
        scene::UiImage("Card", toast, "ui/toast", {0.5f, 1}, {0, -150}, {640, 200})->gameObject();
    GameObject* title = scene::UiText("Title", card, "Achievement unlocked", 34, {0.5f, 0.5f}, {115, 36},
                                      {420, 60}, engine::TextAnchor::MiddleLeft, kInk)
                            ->gameObject();
    title->AddComponent<TableTextOnEnable>()->entry = "Achievement_Unlocked";
    // Left empty on purpose: the achievement's name is filled in through toastName, handed over
    // below.
    engine::Text* name = scene::UiText("Name", card, "", 40, {0.5f, 0.5f}, {115, -28}, {420, 70},
                                       engine::TextAnchor::MiddleLeft, kInk);
    auto* animator = toast->AddComponent<engine::Animator>();
    // Unscaled time lets the toast play at normal speed while the game's time is paused or slowed.
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "AchievementToast";
    controller->AddState("Show", intro::ToastShow());
    animator->SetRuntimeAnimatorController(controller);
    toast->SetActive(false);
    // The achievements object must be in the context before this runs to receive the toast;
    // without it the toast is still built and stays hidden.
    if (ctx.achievements) {
        ctx.achievements->toast = toast;
        ctx.achievements->toastName = name;
    }
}

}  // namespace

// The two are independent of each other. The toast's canvas has order 95 against the panel's 90,
// so an unlock shows over the open panel.
void BuildFrontDoorOverlays(SceneContext& ctx) {
    DevPanel();
    AchievementToast(ctx);
}

}  // namespace game
