/*
 * Builds the screens set around play: the game-over, true-ending and how-to-play canvases once per
 * mode, and the title's shared canvas, the quest popup's lines and the new-block panel once for
 * both. BuildScreens is the entry; it stores the canvases in the SceneContext, while the helpers
 * hand the nodes they create to the component that drives them. Buttons capture a Ref to the
 * object they act on and test it at the press, so one whose object is absent does nothing. The
 * game manager, both gameplay screens and the quest popup must already be in the context, since
 * they are read while building.
 */
#include <algorithm>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scene/SceneBuilders.h"
#include "game/scene/SceneParts.h"
#include "game/scene/TitleBuilder.h"
#include "game/scene/Tuning.h"
#include "gameplay/GameManager.h"
#include "screens/GameOverCanvas.h"
#include "screens/HowToPlayCard.h"
#include "screens/PinToWorld.h"
#include "screens/PanelFit.h"
#include "screens/QuestClearPopup.h"
#include "screens/ScriptManager.h"
#include "screens/TrueEndingScreen.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

using scene::kCenter;
using scene::kInk;

// Builds one mode's game-over canvas; the mode changes only the canvas name, the face art and the
// piece icons. Texts created empty here are handed to GameOverCanvas to fill, while the fixed ones
// go through the string table.
GameObject* GameOverScreen(bool hard, const engine::Ref<GameManager>& gm) {
    GameObject* canvas = scene::UiCanvas(hard ? "GameOverCanvas_hard" : "GameOverCanvas_normal", 40);
    auto* screen = canvas->AddComponent<GameOverCanvas>();
    scene::UiPanel("Dim", canvas, {0, 0, 0, 0.6f});
    // Top to bottom: the title, the "new record" mark (see BuildRecords), the face and its
    // bubble, the progress line over the icons, the count, the teaser, the buttons.
    GameObject* panel = scene::UiFrame("Panel", canvas, kCenter, {0, 40}, {940, 1340})->gameObject();
    scene::Localized(scene::OverArt(scene::UiText("Title", panel, "Game over", 84, kCenter, {0, 570}, {800, 100},
                                                  engine::TextAnchor::MiddleCenter, kInk)),
                     "gameOver.title");
    // The prefix gets a level number appended, so level 3 in hard mode loads
    // "gameover/pumpkin_face_3". The image starts on face 0.
    const std::string faces = hard ? "gameover/pumpkin_face_" : "gameover/melon_face_";
    screen->watermelonFace = scene::UiImage("WatermelonFace", panel, faces + "0", kCenter, {-220, 260}, {300, 300});
    // The list index is the level, so the faces must be added in level order, without gaps.
    for (int level = 0; level < tuning::kLevelCount; ++level)
        screen->watermelonFacese.push_back(scene::Art(faces + std::to_string(level)));
    GameObject* bubble =
        scene::UiImage("ChatBubble", panel, "ui/chat_bubble", kCenter, {200, 305}, {460, 230})->gameObject();
    screen->chatBubbleText = scene::UiText("ChatBubbleText", bubble, "", 34, kCenter, {0, 10}, {400, 190},
                                           engine::TextAnchor::MiddleCenter, kInk);
    screen->blockProgressText = scene::UiText("BlockProgressText", panel, "", 46, kCenter, {0, 45}, {860, 110},
                                              engine::TextAnchor::MiddleCenter, kInk);
    GameObject* icons = scene::UiNode("Blocks", panel, kCenter, {0, -90}, {880, 90});
    // Icons are 86 units apart and 78 wide, leaving gaps of 8. Level 0 lies at (0 - 4.5) * 86 =
    // -387 and level 9 at +387, so the 4.5 centres a row of ten, 852 units wide inside the 880 of
    // its node. Another level count needs another offset, half of the count less one.
    for (int level = 0; level < tuning::kLevelCount; ++level)
        scene::UiImage("Level" + std::to_string(level), icons,
                       std::string("pieces/") + (hard ? "hard_" : "normal_") + std::to_string(level), kCenter,
                       {(float(level) - 4.5f) * 86.0f, 0}, {78, 78});
    screen->blocks = icons;
    screen->recoveryCount = scene::UiText("RecoveryCount", panel, "", 50, kCenter, {0, -200}, {700, 80},
                                          engine::TextAnchor::MiddleCenter, kInk);
    GameObject* teaser =
        scene::Localized(scene::UiText("TrueEndTeaser", panel, "The head can be mended...", 40, kCenter,
                                       {0, -285}, {800, 60}, engine::TextAnchor::MiddleCenter, kInk),
                         "gameOver.teaser")
            ->gameObject();
    // Starts hidden; the screen gets the node itself, not its text, so it can switch the whole
    // line on.
    teaser->SetActive(false);
    screen->trueEndTeaser = teaser;
    scene::Localized(
        scene::UiButton("Retry", panel, "ui/button_wide", "Retry", kCenter, {-210, -500}, {380, 140},
                        [gm] {
                            if (gm) gm->Retry();
                        }),
        "common.retry");
    scene::Localized(
        scene::UiButton("Home", panel, "ui/button_wide", "Title", kCenter, {210, -500}, {380, 140},
                        [gm] {
                            if (gm) gm->GoToMainScreen();
                        }),
        "common.title");
    // No back button is named, so Esc and the gamepad's B have nothing to press here; the player
    // leaves by Retry or Home.
    scene::Modal(canvas);
    return canvas;
}

// Builds one mode's ending canvas. Its order of 45 lies above the game-over canvas at 40 and below
// the new-block panel at 50.
GameObject* TrueEndingCanvas(bool hard, const engine::Ref<GameManager>& gm) {
    GameObject* canvas = scene::UiCanvas(hard ? "TrueEndingScreen_hard" : "TrueEndingScreen_normal", 45);
    canvas->AddComponent<TrueEndingScreen>();
    scene::UiPanel("Dim", canvas, {1, 0.97f, 0.88f, 0.92f});
    // The head, the line and the button stand together, scaled down to fit a short screen.
    GameObject* content = scene::UiNode("Content", canvas, kCenter, {0, 0}, {1000, 1300});
    // The fit goes on the content node rather than the canvas, so the dim behind it still covers
    // the full screen.
    content->AddComponent<PanelFit>();
    scene::UiImage("Head", content, hard ? "head/pumpkin_jack" : "head/watermelon_gold", kCenter, {0, 200},
                   {600, 600});
    scene::Localized(
        scene::UiText("Text", content,
                      hard ? "The pumpkin's head is whole again!" : "The watermelon's head is whole again!",
                      60, kCenter, {0, -230}, {1000, 160}, engine::TextAnchor::MiddleCenter, kInk),
        hard ? "trueEnd.hard" : "trueEnd.normal");
    scene::Localized(
        scene::UiButton("Home", content, "ui/button_wide", "Title", kCenter, {0, -520}, {440, 140},
                        [gm] {
                            if (gm) gm->GoToMainScreen();
                        }),
        "common.title");
    scene::Modal(canvas);
    return canvas;
}

// The quest of each level that pays hearts, and the hearts gained, on the popup the HUD
// places: the quest line under its title, the amount beside its heart.
void FillQuestPopup(QuestClearPopup* popup) {
    if (!popup) return;
    GameObject* go = popup->gameObject();
    for (int level = 0; level < tuning::kLevelCount; ++level) {
        // A level that pays nothing still takes an empty entry, which keeps the index in
        // contentText equal to the level. With gains of 0, 0, 2 the list holds two empty entries
        // and then the line for level 2, which reads "level 3" because players count from 1.
        if (tuning::kHeartGainAmount[size_t(level)] <= 0) {
            popup->contentText.emplace_back();
            continue;
        }
        GameObject* line =
            scene::Localized(
                scene::UiText("Quest" + std::to_string(level), go,
                              "First level " + std::to_string(level + 1) + " animal made!", 34, kCenter,
                              {0, 15}, {640, 60}, engine::TextAnchor::MiddleCenter, kInk),
                "quest.firstLevel", {std::to_string(level + 1)})
                ->gameObject();
        // All quest lines share one position, so each starts hidden; two shown together would
        // overprint.
        line->SetActive(false);
        popup->contentText.emplace_back(line);
    }
    // One text is made for every amount from 1 up to the largest gain, even amounts no level pays,
    // so amount n is found at index n - 1. With a largest gain of 3 the list is "+1", "+2", "+3";
    // with no gain above zero it stays empty.
    int most = 0;
    for (int amount : tuning::kHeartGainAmount) most = std::max(most, amount);
    for (int n = 1; n <= most; ++n) {
        GameObject* amount = scene::UiText("HeartAmount" + std::to_string(n), go, "+" + std::to_string(n), 50,
                                           kCenter, {100, -80}, {120, 70}, engine::TextAnchor::MiddleLeft, kInk)
                                 ->gameObject();
        amount->SetActive(false);
        popup->heartAmount.emplace_back(amount);
    }
}

// The new-block panel and its manager; the panel waits closed until a level is shown.
void NewBlockPanel() {
    // The manager sits on an object of its own, outside the canvas, so switching the canvas off
    // does not switch the manager off with it.
    auto* manager = GameObject::Create("ScriptManager")->AddComponent<ScriptManager>();
    GameObject* canvas = scene::UiCanvas("ScriptCanvas", 50);
    scene::UiPanel("Dim", canvas, {0, 0, 0, 0.6f});
    GameObject* panel = scene::UiFrame("Panel", canvas, kCenter, {0, 0}, {860, 620})->gameObject();
    manager->blockName = scene::UiText("BlockName", panel, "", 90, kCenter, {0, 150}, {760, 130},
                                       engine::TextAnchor::MiddleCenter, kInk);
    manager->blockDescription = scene::UiText("BlockDescription", panel, "", 44, kCenter, {0, 0}, {600, 140},
                                              engine::TextAnchor::MiddleCenter, kInk);
    scene::Localized(scene::UiButton("Close", panel, "ui/button_wide", "OK", kCenter, {0, -200}, {380, 130},
                                     [m = engine::Ref<ScriptManager>(manager)] {
                                         if (m) m->CloseNewBlockPanel();
                                     }),
                     "common.ok");
    // "Close" must match the node name of the button above, or Esc and the gamepad's B lose their
    // button.
    scene::Modal(canvas, "Close");
    canvas->SetActive(false);
    manager->ScriptCanvas = canvas;
}

// How to play: one card in the open middle of the field, between the hints over it and the
// bowl under it, held to the field at every screen shape (so it covers no control). Its
// pictures (keyboard, gamepad, touch row, touch stick) each carry a caption; the card
// picks the one of the input in use.
GameObject* HowToPlayPicture(const std::string& name, GameObject* parent, const std::string& art,
                             const std::string& caption) {
    GameObject* picture =
        scene::UiImage(name, parent, "howto/" + art, kCenter, {0, 0}, {720, 480})->gameObject();
    // The picture is laid out at 720 x 480 and shrunk by 0.58 to about 418 x 278, the size of the
    // card's content node; change one and the other must follow.
    picture->transform().SetLocalScale({0.58f, 0.58f, 1});
    // As a child of the picture the plate shrinks and hides with it: its 460 x 110 comes out near
    // 267 x 64, centred about 34 units above the picture's top edge.
    engine::Image* plate =
        scene::UiImage("CaptionPlate", picture, "ui/button_wide", {0.5f, 1}, {0, 58}, {460, 110});
    plate->preserveAspect = false;
    // The caption argument is the string table key and also the text the node is created with.
    scene::Localized(scene::UiText("Caption", plate->gameObject(), caption, 60, kCenter, {0, 0}, {440, 100},
                                   engine::TextAnchor::MiddleCenter, kInk),
                     caption);
    return picture;
}

// Builds one mode's how-to-play canvas. The HowToPlayCard component sits on the canvas, not on the
// card, so it stays on while the card is switched off.
GameObject* IntroCanvas(ModeContent& mode) {
    GameObject* canvas = scene::UiCanvas(mode.hard ? "GameIntroCanvas_hard" : "GameIntroCanvas_normal", 15);
    auto* howTo = canvas->AddComponent<HowToPlayCard>();
    GameObject* card = scene::UiNode("HowToPlayCard", canvas, {0, 0}, {0, 0}, {0, 0});
    auto* pin = card->AddComponent<PinToWorld>();
    // Read once here, so the mode's gameplay screen must exist before this runs.
    pin->target = mode.gameplayScreen;
    pin->offset = {0, -0.4f, 0};
    GameObject* content = scene::UiNode("Content", card, kCenter, {0, 0}, {418, 278});
    GameObject* desktop = scene::UiFill("Desktop", content);
    HowToPlayPicture("HowToPlay", desktop, "howto_keys", "howto.keys");
    // Keyboard and gamepad pictures lie on the same spot under one parent, so only the keyboard
    // one starts shown.
    HowToPlayPicture("HowToPlayPad", desktop, "howto_pad", "howto.pad")->SetActive(false);
    howTo->card = card;
    howTo->desktopPictures = desktop;
    howTo->touchRow = HowToPlayPicture("HowToPlayTouch", content, "howto_touch", "howto.touch");
    howTo->touchStick = HowToPlayPicture("HowToPlayStick", content, "howto_stick", "howto.touch");
    scene::UiButton("Close", content, "ui/icon_close", "", {1, 1}, {-8, -8}, {64, 64},
                    [h = engine::Ref<HowToPlayCard>(howTo)] {
                        if (h) h->Close();
                    });
    card->SetActive(false);
    return canvas;
}

}  // namespace

void BuildScreens(SceneContext& ctx) {
    // Copied into each button's callback, so a manager put in the context after this point would
    // not reach them.
    const engine::Ref<GameManager> gm = ctx.gameManager;
    // Pointers, so the canvases are written into the context's own two modes and not into copies.
    for (ModeContent* mode : {&ctx.normal, &ctx.hard}) {
        mode->mainScreen = BuildTitleScreen(mode->hard);
        mode->gameoverCanvas = GameOverScreen(mode->hard, gm);
        mode->trueEndingScreen = TrueEndingCanvas(mode->hard, gm);
        mode->gameIntroCanvas = IntroCanvas(*mode);
    }
    // Both titles exist from the start; the hard one is switched off so the normal one shows
    // first.
    ctx.hard.mainScreen->SetActive(false);
    FillQuestPopup(ctx.questClearPopup);
    NewBlockPanel();

    // BuildSettings adds the Settings button and the canvas ratio manager only if this canvas is
    // already set, so it has to run after this.
    ctx.mainScreenCanvas = scene::UiCanvas("MainScreenCanvas", 20);
    BuildTitleLogos(ctx);
    engine::Button* mode = scene::Localized(scene::UiButton("HardMode", ctx.mainScreenCanvas, "ui/button_wide",
                                                            "Mode", {1, 0}, {-250, 140}, {400, 130},
                                                            [gm] {
                                                                // The mode is read at the press, not when the button
                                                                // is built, so each press asks for the opposite of
                                                                // the current one.
                                                                if (gm) gm->ToggleHardMode(!gm->isHardMode);
                                                            }),
                                            "title.mode");
    // At the bottom of the right side, beside the field on a wide screen.
    scene::Anchored(mode->gameObject(), ColumnAnchor::Area::Right, {1, 0}, {-250, 140});

    // Shown while the intro plays, for players who have seen it before.
    BuildSkipButton(ctx);
}

}  // namespace game
