/*
 * Assembles the main scene. RegisterMainScene() hands BuildMainScene() to the scene manager as the
 * scene's build function; it passes one SceneContext through the builders, which share their
 * results in it. WireGameManager() then copies those results into the game manager and fills the
 * lists of objects shown and hidden at the title.
 */
#include "game/scene/MainScene.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scene/SceneBuilders.h"
#include "game/scene/TitleBuilder.h"
#include "game/scene/Tuning.h"
#include "gameplay/GameManager.h"
#include "screens/QuestClearPopup.h"
#include "screens/ToggleObjectOnBegin.h"

namespace game {

int RegisterMainScene(engine::SceneManager& scenes) {
    return scenes.AddBuildScene(std::string(kMainScenePath), BuildMainScene);
}

void BuildMainScene(engine::Scene& scene) {
    SceneContext ctx;
    // The context lives just for this call, so a callback that outlasts it has to hold the objects
    // themselves, as BuildLicencesPanel() does with its Ref.
    ctx.scene = &scene;
    BuildManagers(ctx);
    BuildCamera(ctx);
    BuildPieceTemplates(ctx);
    BuildPlayField(ctx);
    BuildHud(ctx);
    BuildScreens(ctx);
    BuildWatchBestButton(ctx);
    BuildFrontDoorOverlays(ctx);
    BuildRecords(ctx);
    BuildControls(ctx);
    BuildAdComponents(ctx);
    // Looks up the toggle component through ctx.gameManagerObject and skips its registration if
    // that is null, so the managers have to be built earlier.
    BuildLicencesPanel(ctx);
    BuildSettings(ctx);
    // Last, because it copies the context's fields as they stand: anything a builder set
    // afterwards would not reach the game manager.
    WireGameManager(ctx);
}

// Needs the game manager, its object's ToggleObjectOnBegin and the quest popup to be present
// already. Call it once per game manager, since the push_back loops would add the same entries
// again.
void WireGameManager(SceneContext& ctx) {
    GameManager& gm = *ctx.gameManager;
    ModeContent& n = ctx.normal;
    ModeContent& h = ctx.hard;

    gm.mainScreen_hardMode = h.mainScreen;
    gm.gameplayScreen_hardMode = h.gameplayScreen;
    gm.gameplayScreen_normalMode = n.gameplayScreen;
    gm.watermelonBowl_normalMode = n.bowl;
    gm.watermelonBowl_hardMode = h.bowl;
    for (auto* t : h.pieceTemplates) gm.animalTemplates_hardMode.push_back(t);
    gm.abolutionBlocks_noraml = n.progressRow;
    gm.abolutionBlocks_hardMode = h.progressRow;
    gm.gameIntroCanvas_hardMode = h.gameIntroCanvas;
    gm.gameIntroCanvas_normalMode = n.gameIntroCanvas;
    gm.watermelonLidTemplate_hardMode = h.lidTemplate;
    gm.lidSensorParent_normalMode = n.lidSensorParent;
    gm.lidSensorParent_hardMode = h.lidSensorParent;
    gm.gameoverCanvas_normalMode = n.gameoverCanvas;
    gm.gameoverCanvas_hardMode = h.gameoverCanvas;
    gm.trueEndigScreen_normalMode = n.trueEndingScreen;
    gm.trueEndigScreen_hardMode = h.trueEndingScreen;
    gm.TrueEndGuidePopup_noramlMode = n.trueEndGuidePopup;
    gm.TrueEndGuidePopup_hardMode = h.trueEndGuidePopup;
    // The normal mode's title screen, piece templates and lid template go straight into the
    // unsuffixed members; they get no _normalMode slot here, unlike the bowl.
    gm.mainScreen = n.mainScreen;
    gm.mainScreenCanvas = ctx.mainScreenCanvas;
    gm.gameplayCanvas = ctx.gameplayCanvas;
    gm.pauseCanvas = ctx.pauseCanvas;
    gm.blocks = ctx.blocks;
    gm.nextThumnailIcon = ctx.nextThumnailIcon;
    gm.afterNextThumnailIcon = ctx.afterNextThumnailIcon;
    gm.lifeUI = ctx.lifeUI;
    gm.lifeText = ctx.lifeText;
    gm.FogEffectPool = ctx.fogEffectPool;
    gm.LifeGainEffectPool = ctx.lifeGainEffectPool;
    gm.AbolutionBlockDisableColor = tuning::kAbolutionBlockDisableColor;
    gm.AbolutionBlockTeaserTexts = ctx.teaserTexts;
    gm.CycleBlockNamePanel = ctx.cycleBlockNamePanel;
    gm.tutoText = ctx.tutoText;
    for (auto* p : ctx.clearParticleEffects) gm.clearParticleEffects.push_back(p);
    for (auto* t : n.pieceTemplates) gm.animalTemplates.push_back(t);
    gm.watermelonLidTemplate = n.lidTemplate;
    gm.TrueEndTeaser = ctx.trueEndTeaser;
    gm.questClearPopup = ctx.questClearPopup;
    gm.skipBtn = ctx.skipBtn;
    gm.MelonJuiceStain = ctx.melonJuiceStain;
    // Replaces the whole list with the tuning values in their order, so repeating it adds no
    // entries.
    gm.animalLevelHeartGainAmount.assign(tuning::kHeartGainAmount.begin(), tuning::kHeartGainAmount.end());
    gm.blockSpawnCoolTime = tuning::kBlockSpawnCoolTime;
    gm.RotSoundTerm = tuning::kRotSoundTerm;
    gm.rewardCanvas = ctx.rewardCanvas;
    gm.rewardBtn = ctx.rewardBtn;
    // The active members start as the normal mode's.
    gm.watermelonBowl = n.bowl;
    // The same object is also kept in a normal-mode slot above, so replacing the active one leaves
    // the normal mode's still at hand.
    gm.AbolutionBlocks = n.progressRow;
    gm.gameIntroCanvas = n.gameIntroCanvas;
    gm.gameplayScreen = n.gameplayScreen;
    gm.lidSensorParent = n.lidSensorParent;
    gm.gameoverCanvas = n.gameoverCanvas;
    gm.trueEndigScreen = n.trueEndingScreen;
    gm.TrueEndGuidePopup = n.trueEndGuidePopup;

    // What the title screen shows; the controller applies the same lists on every return.
    auto* toggle = ctx.gameManagerObject->GetComponent<ToggleObjectOnBegin>();
    // This list is replaced, but the inactive one below is appended to: BuildLicencesPanel() has
    // put its dim and panel there, and an assignment would drop them.
    toggle->ActiveOnStart = {ctx.mainScreenCanvas};
    for (engine::GameObject* go :
         {n.gameplayScreen, h.gameplayScreen, ctx.gameplayCanvas, n.gameIntroCanvas, h.gameIntroCanvas,
          n.gameoverCanvas, h.gameoverCanvas, n.trueEndingScreen, h.trueEndingScreen, n.trueEndGuidePopup,
          h.trueEndGuidePopup, ctx.pauseCanvas, ctx.rewardCanvas, ctx.skipBtn,
          ctx.questClearPopup->gameObject(), ctx.trueEndTeaser, ctx.cycleBlockNamePanel})
        toggle->InactiveOnStart.push_back(go);
}

}  // namespace game
