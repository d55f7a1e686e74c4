/*
 * Builds the overlay seen during play and the two screens that can open over it, the pause screen
 * and the offer of hearts for a video. BuildHud is the entry: it makes the gameplay canvas first,
 * since its helpers hang their nodes on it, and then calls them in turn. Objects that other code
 * has to reach are left in the SceneContext, whose game manager and manager object must already be
 * set. The buttons hold no logic of their own: a handler checks its captured Ref and then calls
 * the manager, the offer or the settings panel.
 */
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scene/SceneBuilders.h"
#include "game/scene/SceneParts.h"
#include "game/scene/Tuning.h"
#include "gameplay/GameManager.h"
#include "gameplay/HeldPieceOnTop.h"
#include "screens/ModeEntry.h"
#include "screens/QuestClearPopup.h"
#include "screens/RewardOffer.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

using scene::kTop;
// Anchors are fractions of the parent with y pointing up, so a position measured from a top corner
// needs a negative y to lie on the screen, and from the right corner a negative x as well.
const Vector2 kTopLeft{0, 1};
const Vector2 kTopRight{1, 1};
using scene::kCenter;
using scene::kInk;

// The play field's overlay; the held piece is drawn just over it, under the screens that
// cover play (intro 15, pause 50 ...).
constexpr int kHudSortingOrder = 10;

// Icons of the ten levels in a row across the top.
constexpr float kRowY = -62, kTeaserY = -118, kIconStep = 102;
// The x of a level's icon from the row's centre. 4.5 is the middle of the indices 0 to 9, so level
// 0 lands at -459 and level 9 at 459; with icons 84 wide the row reaches 501 to either side and
// fits its width of 1040. Another number of levels needs another middle.
float RowX(int level) {
    return (float(level) - 4.5f) * kIconStep;
}

using scene::Anchored;

// Each mode has its own row in the same place, so only one of the two may be active at a time.
GameObject* ProgressRow(const std::string& name, GameObject* parent, bool hard) {
    GameObject* row = scene::UiNode(name, parent, kTop, {0, kRowY}, {1040, 100});
    // Across the top of the screen, or of the field between the side columns.
    Anchored(row, ColumnAnchor::Area::Middle, kTop, {0, kRowY}, 10);
    if (hard) {
        // A pale band behind the icons: the dark silhouettes of levels not reached yet read
        // against it, not against the night sky.
        auto* band = row->AddComponent<engine::Image>();
        band->SetSprite(scene::Art("ui/progress_band"));
        // An Image takes touches unless told otherwise, and this one would keep a finger on the
        // band from reaching the field pad, which lies beneath the rest of the overlay.
        band->raycastTarget = false;
    }
    for (int level = 0; level < tuning::kLevelCount; ++level)
        scene::UiImage("Level" + std::to_string(level), row,
                       std::string("pieces/") + (hard ? "hard_" : "normal_") + std::to_string(level), kCenter,
                       {RowX(level), 0}, {84, 84});
    return row;
}

void BuildHeartRow(SceneContext& ctx, GameObject* hud, const engine::Ref<GameManager>& gm) {
    // The bar's origin is the right end of a 1080-unit row from the left column's edge; the
    // hearts run from that edge and the reward button sits after them (it slides with the
    // heart display, to positions given from the bar's origin), clear of the fifth heart.
    GameObject* bar = scene::UiNode("HeartBar", hud, kTopLeft, {1080, -195}, {0, 0});
    // The bar has no size, so a child anchored to its centre is placed straight from the bar's
    // origin, and x = -1080 is the left column's edge.
    Anchored(bar, ColumnAnchor::Area::Left, kTopLeft, {1080, -195});
    // Holds the hearts alone, in slot order, so heart i is child i; the amount text is kept beside
    // it as a child of the bar.
    ctx.lifeUI = scene::UiNode("LifeUI", bar, kCenter, {0, 0}, {0, 0});
    // Heart 0 is centred 52 units from the column's edge (1080 - 1028) and the others follow every
    // 52, which leaves 4 between hearts 48 wide. The fifth is centred at -820 and ends at -796.
    for (int i = 0; i < tuning::kHeartSlots; ++i)
        scene::UiImage("Heart" + std::to_string(i), ctx.lifeUI, "ui/heart_full", kCenter,
                       {-1028.0f + 52.0f * float(i), 0}, {48, 48});
    ctx.lifeText = scene::OverArt(scene::UiText("LifeText", bar, "x3", 44, kCenter, {-930, 0}, {110, 60},
                                                engine::TextAnchor::MiddleLeft, Color::white()));
    // The amount takes the room from -985 to -875, just after heart 0 but over the places of the
    // next three hearts, so it starts hidden and should not be shown together with a full row.
    ctx.lifeText->gameObject()->SetActive(false);
    // Opens the offer of two hearts for a video.
    auto* reward = scene::UiButton("RewardBtn", bar, "ui/button_round", "", kCenter, {0, 0}, {64, 64}, [gm] {
        // The handler keeps its own copy of the Ref, so it does not depend on BuildHud's local;
        // without a manager a press does nothing.
        if (gm) gm->SetupRewardCanvas(true);
    });
    scene::UiImage("Icon", reward->gameObject(), "ui/icon_ad_video", kCenter, {0, 0}, {42, 42});
    ctx.rewardBtn = engine::RectTransform::Of(reward->gameObject());
    // The starting place: 64 wide at -750, the button begins at -782, which is 14 units past the
    // end of the fifth heart.
    reward->gameObject()->transform().SetLocalPosition({-750, 0, 0});
}

// A node of the right column's top, placed from the column's top-right corner.
void AtTopRight(GameObject* node, Vector2 position) {
    Anchored(node, ColumnAnchor::Area::Right, kTopRight, position);
}

// Each node's position is given twice, once when it is made and once to AtTopRight, so a change
// has to be made in both places.
void BuildPreviews(SceneContext& ctx, GameObject* hud) {
    AtTopRight(scene::Localized(scene::OverArt(scene::UiText("NextLabel", hud, "NEXT", 34, kTopRight, {-150, -170},
                                                             {200, 44}, engine::TextAnchor::MiddleCenter,
                                                             Color::white())),
                                "hud.next")
                   ->gameObject(),
               {-150, -170});
    ctx.nextThumnailIcon =
        scene::UiImage("NextThumnailIcon", hud, "pieces/normal_0", kTopRight, {-190, -240}, {256, 256});
    // The icons keep a 256-unit rectangle and are shrunk by scale: 256 x 0.34 is about 87 units
    // for the next piece, and 256 x 0.24 about 61 for the one after it. Their first sprites only
    // fill the place until the real pieces are known.
    ctx.nextThumnailIcon->gameObject()->transform().SetLocalScale({0.34f, 0.34f, 1});
    AtTopRight(ctx.nextThumnailIcon->gameObject(), {-190, -240});
    ctx.afterNextThumnailIcon =
        scene::UiImage("AfterNextThumnailIcon", hud, "pieces/normal_1", kTopRight, {-85, -250}, {256, 256});
    ctx.afterNextThumnailIcon->gameObject()->transform().SetLocalScale({0.24f, 0.24f, 1});
    AtTopRight(ctx.afterNextThumnailIcon->gameObject(), {-85, -250});
}

void BuildNamePanel(SceneContext& ctx, GameObject* hud) {
    // Child 0 names the highest level, child 1 is the dial that points at it.
    auto* ring =
        scene::UiImage("CycleBlockNamePanel", hud, "ui/dial_ring", kTopRight, {-140, -420}, {170, 170});
    ctx.cycleBlockNamePanel = ring->gameObject();
    // The centre at -140 is set by the name rather than by the ring: the name's box is 280 wide,
    // so its right end falls exactly on the column's edge. A wider box would run past it.
    AtTopRight(ctx.cycleBlockNamePanel, {-140, -420});
    // Named by the controller; the entry it sets follows a change of language.
    scene::Localized(scene::OverArt(scene::UiText("Name", ctx.cycleBlockNamePanel, "", 36, kCenter, {0, -115},
                                                  {280, 50}, engine::TextAnchor::MiddleCenter, Color::white())),
                     "");
    // Must be made after Name to become child 1; anything added to this panel belongs after it.
    scene::UiImage("Dial", ctx.cycleBlockNamePanel, "ui/dial", kCenter, {0, 0}, {170, 170});
}

void BuildPause(SceneContext& ctx, const engine::Ref<GameManager>& gm) {
    ctx.pauseCanvas = scene::UiCanvas("PauseCanvas", 50);
    // Dim and Panel have to be the first two children, because the sub-panel is found as the
    // third. A node added to this canvas must come after all three.
    scene::UiPanel("Dim", ctx.pauseCanvas, {0, 0, 0, 0.55f});
    GameObject* panel = scene::UiFrame("Panel", ctx.pauseCanvas, kCenter, {0, 0}, {760, 960})->gameObject();
    scene::Localized(scene::UiText("Title", panel, "Paused", 80, kCenter, {0, 350}, {620, 110},
                                   engine::TextAnchor::MiddleCenter, kInk),
                     "pause.title");
    // The third child is a sub-panel (the settings, filled by the settings builder), closed
    // whenever the pause screen opens.
    GameObject* settings = scene::UiFrame("SubPanel", ctx.pauseCanvas, kCenter, {0, 0}, {760, 960})->gameObject();
    settings->SetActive(false);
    ctx.pauseSettingsPanel = settings;
    // The four buttons stand 155 apart, from 175 down to -290, and are 130 high, which leaves 25
    // between them. The lowest ends at -355, inside the panel's lower edge at -480.
    scene::Localized(
        scene::UiButton("Resume", panel, "ui/button_wide", "Resume", kCenter, {0, 175}, {480, 130},
                        [gm] {
                            if (gm) gm->InactivePauseScreen();
                        }),
        "pause.resume");
    scene::Localized(scene::UiButton("Retry", panel, "ui/button_wide", "Retry", kCenter, {0, 20}, {480, 130},
                                     [gm] {
                                         if (gm) gm->Retry();
                                     }),
                     "common.retry");
    scene::Localized(scene::UiButton("Home", panel, "ui/button_wide", "Title", kCenter, {0, -135}, {480, 130},
                                     [gm] {
                                         if (gm) gm->GoToMainScreen();
                                     }),
                     "common.title");
    scene::Localized(
        scene::UiButton("Settings", panel, "ui/button_wide", "Settings", kCenter, {0, -290}, {480, 130},
                        [s = engine::Ref<GameObject>(settings)] {
                            // The sub-panel has the size and place of the main panel and was made
                            // after it, so it covers these buttons while open; the main panel need
                            // not be hidden.
                            if (s) s->SetActive(true);
                        }),
        "settings.title");
    // The name passed here is that of the Resume button above, so the two must be changed
    // together; the reward canvas does the same with Close.
    scene::Modal(ctx.pauseCanvas, "Resume");
}

// The order of 60 keeps the offer above the pause screen's 50. Its two buttons take different
// ways: Watch goes to the RewardOffer component, while Close goes to the manager, through the same
// call that the heart row's button makes with true.
void BuildRewardOffer(SceneContext& ctx, const engine::Ref<GameManager>& gm) {
    ctx.rewardCanvas = scene::UiCanvas("RewardCanvas", 60);
    // Added before the panel is built, since the Watch button's handler captures it and its
    // watchButton field is filled below.
    const engine::Ref<RewardOffer> offer = ctx.rewardCanvas->AddComponent<RewardOffer>();
    scene::UiPanel("Dim", ctx.rewardCanvas, {0, 0, 0, 0.55f});
    GameObject* panel = scene::UiFrame("Panel", ctx.rewardCanvas, kCenter, {0, 0}, {760, 700})->gameObject();
    scene::Localized(scene::UiText("Offer", panel, "One heart left!\nWatch a video for two more?", 48,
                                   kCenter, {0, 150}, {640, 220}, engine::TextAnchor::MiddleCenter, kInk),
                     "reward.offer");
    offer->watchButton =
        scene::Localized(scene::UiButton("Watch", panel, "ui/button_wide", "Watch", kCenter, {0, -60}, {460, 140},
                                         [offer] {
                                             if (offer) offer->Watch();
                                         }),
                         "reward.watch");
    scene::Localized(
        scene::UiButton("Close", panel, "ui/button_wide", "No thanks", kCenter, {0, -230}, {460, 140},
                        [gm] {
                            if (gm) gm->SetupRewardCanvas(false);
                        }),
        "reward.decline");
    scene::Modal(ctx.rewardCanvas, "Close");
}

}  // namespace

void BuildHud(SceneContext& ctx) {
    const engine::Ref<GameManager> gm = ctx.gameManager;
    ctx.gameplayCanvas = scene::UiCanvas("GameplayCanvas", kHudSortingOrder);
    ctx.gameManagerObject->AddComponent<HeldPieceOnTop>()->sortingOrder = kHudSortingOrder + 1;
    GameObject* hud = ctx.gameplayCanvas;

    ctx.normal.progressRow = ProgressRow("AbolutionBlocks_normal", hud, false);
    ctx.hard.progressRow = ProgressRow("AbolutionBlocks_hard", hud, true);
    ctx.hard.progressRow->SetActive(false);
    ctx.teaserTexts = scene::UiNode("AbolutionBlockTeaserTexts", hud, kTop, {0, kTeaserY}, {1040, 50});
    // The same area, anchor, x and last argument as in ProgressRow, and the same RowX below, keep
    // each question mark under its level's icon. The one set of marks serves both rows.
    Anchored(ctx.teaserTexts, ColumnAnchor::Area::Middle, kTop, {0, kTeaserY}, 10);
    for (int level = 0; level < tuning::kLevelCount; ++level)
        scene::OverArt(scene::UiText("Teaser" + std::to_string(level), ctx.teaserTexts, "?", 40, kCenter,
                                     {RowX(level), 0}, {90, 50}, engine::TextAnchor::MiddleCenter, Color::white()));

    BuildHeartRow(ctx, hud, gm);
    BuildPreviews(ctx, hud);
    BuildNamePanel(ctx, hud);

    ctx.tutoText = scene::Localized(
                       scene::OverArt(scene::UiText("TutoText", hud, "Drop the animals into the bowl!", 58, kCenter,
                                                    {0, 260}, {1000, 120}, engine::TextAnchor::MiddleCenter,
                                                    Color::white())),
                       "hud.tutorial")
                       ->gameObject();
    // The text is made with the normal mode's entry; this component carries the entries of both
    // modes, so the first one is named in both places.
    auto* tutorial = ctx.tutoText->AddComponent<ModeEntry>();
    tutorial->normalEntry = "hud.tutorial";
    tutorial->hardEntry = "hud.tutorialHard";
    Anchored(ctx.tutoText, ColumnAnchor::Area::Middle, kCenter, {0, 260}, 20);
    ctx.trueEndTeaser =
        scene::Localized(
            scene::OverArt(scene::UiText("TrueEndTeaser", hud,
                                         "Every emotion is back!\nMerge two more to mend the head.", 50, kCenter,
                                         {0, 420}, {1000, 160}, engine::TextAnchor::MiddleCenter,
                                         Color::FromHex(0xFFE27A))),
            "hud.trueEndTeaser")
            ->gameObject();
    // At 420 and 160 high, this text ends at 340, while the tutorial text at 260 reaches up to
    // 320, so the two do not overlap if both are shown.
    Anchored(ctx.trueEndTeaser, ColumnAnchor::Area::Middle, kCenter, {0, 420}, 20);

    // The title, the quest line under it (see BuildScreens), the heart and its amount.
    GameObject* quest = scene::UiFrame("QuestClearPopup", hud, kCenter, {0, -20}, {720, 360})->gameObject();
    // The title fills 55 to 135 and the heart -125 to -35, so the band of 90 units between them
    // stays free for the quest line.
    scene::Localized(scene::UiText("Text", quest, "Quest cleared!", 52, kCenter, {0, 95}, {640, 80},
                                   engine::TextAnchor::MiddleCenter, kInk),
                     "quest.title");
    scene::UiImage("Heart", quest, "ui/heart_full", kCenter, {0, -80}, {90, 90});
    ctx.questClearPopup = quest->AddComponent<QuestClearPopup>();

    // Both modes get a popup of their own with the same text and place. The name is taken from
    // mode->hard, which must therefore be set before the overlay is built.
    for (ModeContent* mode : {&ctx.normal, &ctx.hard}) {
        auto* guide = scene::UiFrame(std::string("TrueEndGuidePopup_") + (mode->hard ? "hard" : "normal"), hud,
                                     kTop, {0, -400}, {900, 220});
        Anchored(guide->gameObject(), ColumnAnchor::Area::Middle, kTop, {0, -400});
        scene::Localized(
            scene::UiText("Text", guide->gameObject(), "Balance the lid on the two marks of the bowl!", 46,
                          kCenter, {0, 0}, {820, 150}, engine::TextAnchor::MiddleCenter, kInk),
            "hud.trueEndGuide");
        mode->trueEndGuidePopup = guide->gameObject();
    }

    // These two make canvases of their own, so their sorting orders, not the order of these calls,
    // decide what covers what.
    BuildPause(ctx, gm);
    BuildRewardOffer(ctx, gm);
}

}  // namespace game
