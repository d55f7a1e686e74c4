/*
 * Drives a game from the title screen to its end and back. Init resets the board and schedules the
 * first GenerateBlock, which puts a piece into grabBlock; BlockDrop lets it go and schedules the
 * next. Pieces are children of blocks, and the hidden ones among them serve as the spawn's pool.
 * ToggleHardMode points the shared references at one mode's objects, so a change of mode has to
 * come before Init. GameOver, Retry and GoToMainScreen cancel the pending spawn and let go of the
 * held piece, because GenerateBlock does nothing while one is held.
 */
#include "gameplay/GameManager.h"

#include <map>
#include <utility>

#include "audio/SoundManager.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "gameplay/Animal.h"
#include "gameplay/PlayRecorder.h"
#include "gameplay/PlayScreens.h"
#include "gameplay/WatermelonBowl.h"
#include "gameplay/WatermelonLid.h"

namespace game {

using engine::GameObject;

engine::Ref<GameManager> GameManager::instance;
engine::Ref<IAchievementReporter> IAchievementReporter::instance;

namespace {

void SetShown(const engine::Ref<GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

// The pieces of the game that ended are hidden; those the spawn can take again stay as its
// pool (a few per level and mode), the others are destroyed. Kept hidden, pieces of the
// levels never spawned piled up over a long session, costing memory and frame time.
void ClearPieces(GameObject* blocks) {
    if (!blocks) return;
    // Has to match the highest level DrawAfterNextLevel can return, or pieces the spawn could
    // reuse would be destroyed here.
    constexpr int kHighestSpawnedLevel = 4;
    constexpr int kPooledPerLevel = 16;
    std::map<std::pair<int, bool>, int> pooled;
    for (auto& child : blocks->children()) {
        if (!child->IsAlive()) continue;
        child->SetActive(false);
        auto* animal = child->GetComponent<Animal>();
        // The count rises only for levels 0 to 4, as the tests before it end the check early. Of
        // 20 level 2 pieces of one mode, 16 stay and 4 are destroyed; a child without an Animal is
        // destroyed at once.
        if (!animal || animal->level > kHighestSpawnedLevel ||
            ++pooled[{animal->level, animal->isHardMode}] > kPooledPerLevel)
            engine::Destroy(child.get());
    }
}

// Stops a body that code is about to place somewhere else.
void StopBody(GameObject* go, bool clearGravity) {
    // clearGravity is for bodies that must hang still after being placed: GenerateBlock uses it
    // for the held piece, and BlockDrop sets the scale back to 1.
    if (!go) return;
    if (auto* rb = go->GetComponent<engine::Rigidbody2D>()) {
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
        if (clearGravity) rb->SetGravityScale(0);
    }
}

}  // namespace

void GameManager::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

void GameManager::Start() {
    soundManager = SoundManager::instance;
    if (engine::Preferences::HasKey("Gold") && engine::Preferences::GetInt("Gold") == WatermelonLid::kStoredResultMarker) {
        if (IAchievementReporter::instance) IAchievementReporter::instance->Achieve("FIX_HEAD");
    }
    SetShown(rewardCanvas, false);
}

const engine::MethodTable* GameManager::Methods() const {
    // Built at the first call, then shared. The text must equal what callers pass, such as the
    // Invoke and CancelInvoke calls below. The two level methods also carry their allowed range, 0
    // to 9.
    static const engine::MethodTable table =
        engine::MethodTable()
            .Add("GenerateBlock", &GameManager::GenerateBlock)
            .Add("Init", &GameManager::Init)
            .Add("Retry", &GameManager::Retry)
            .Add("GameOver", &GameManager::GameOver)
            .Add("GoToMainScreen", &GameManager::GoToMainScreen)
            .Add("ToggleHardMode", &GameManager::ToggleHardMode)
            .Add("GameSet_firstStart_ByMode", &GameManager::GameSet_firstStart_ByMode)
            .Add("ActivePauseScreen", &GameManager::ActivePauseScreen)
            .Add("InactivePauseScreen", &GameManager::InactivePauseScreen)
            .Add("SetGrabBlockControllable", &GameManager::SetGrabBlockControllable)
            .Add("BlockDrop", &GameManager::BlockDrop)
            .Add("BlockFlip", &GameManager::BlockFlip)
            .Add("BlockRot", &GameManager::BlockRot)
            .Add("BowlRot", &GameManager::BowlRot)
            .Add("GetReward", static_cast<void (GameManager::*)()>(&GameManager::GetReward))
            .Add("SetupRewardCanvas", &GameManager::SetupRewardCanvas)
            .Add("SetTrueEndingMission", &GameManager::SetTrueEndingMission)
            .Add("SetCycleBlockInfo", &GameManager::SetCycleBlockInfo, 0, kLevelCount - 1)
            .Add("EnableQuestPopup", &GameManager::EnableQuestPopup, 0, kLevelCount - 1)
            .Add("TrueEnd_DisableLevel0Blocks", &GameManager::TrueEnd_DisableLevel0Blocks);
    return &table;
}

// --- starting a game ------------------------------------------------------------------

void GameManager::Init() {
    // A fresh copy, because Animal zeroes entries as their hearts are paid.
    lifeGainData = animalLevelHeartGainAmount;

    if (watermelonBowl) {
        watermelonBowl->transform().SetLocalRotation(engine::Quaternion::identity());
        if (auto* bowl = watermelonBowl->GetComponent<WatermelonBowl>()) bowl->SetFace(-1);
    }

    // Frees both effect pools: PlayEffect takes a disabled renderer as the sign of a free entry.
    for (GameObject* pool : {FogEffectPool.get(), LifeGainEffectPool.get()}) {
        if (!pool) continue;
        for (auto& child : pool->children()) {
            if (!child->IsAlive()) continue;
            if (auto* animator = child->GetComponent<engine::Animator>()) animator->SetEnabled(false);
            if (auto* renderer = child->GetComponent<engine::SpriteRenderer>()) renderer->SetEnabled(false);
        }
    }

    state = State::Playing;
    ClearPieces(blocks.get());

    // Before InitLife, which picks the display by the limit: with a limit still at 0, 3 hearts
    // would show as "x3" instead of three icons.
    CountLimit();
    InitLife(3);

    // Each game opens with levels 0, 1, 0: the first two are set here, the third is drawn by the
    // first GenerateBlock while currentMaxLevel is 0. That relies on Retry and GoToMainScreen
    // having zeroed it, since Init leaves it alone.
    nextBlockIndex = 0;
    SetNextBlockThumnail(nextBlockIndex, nextThumnailIcon.get());
    afterNextBlockIndex = 1;
    SetNextBlockThumnail(afterNextBlockIndex, afterNextThumnailIcon.get());

    isFirstBlockDetected = false;
    hasPlayedMelonRotSound = false;

    SetShown(lidSensorParent, false);
    SetShown(gameoverCanvas, false);
    SetShown(tutoText, true);

    engine::Time::SetTimeScale(1);
    Invoke("GenerateBlock", 0.5f);

    if (AbolutionBlocks) {
        int i = 0;
        for (auto& icon : AbolutionBlocks->children()) {
            if (!icon->IsAlive()) continue;
            if (auto* image = icon->GetComponent<engine::Image>()) image->color = AbolutionBlockDisableColor;
            if (auto* teaser = engine::ChildObjectAt(AbolutionBlockTeaserTexts.get(), i))
                teaser->SetActive(true);
            ++i;
        }
    }

    SetShown(CycleBlockNamePanel, false);
    SetShown(TrueEndTeaser, false);
    SetShown(TrueEndGuidePopup_noramlMode, false);
    SetShown(TrueEndGuidePopup_hardMode, false);

    EnsureModeMusic();
    // The player's records time this game from here.
    if (PlayRecorder* records = PlayRecorder::instance.get()) records->GameStarted(*this);
}

void GameManager::EnsureModeMusic() {
    if (!soundManager || !soundManager->asBGM) return;
    const engine::AudioClipPtr& track = isHardMode ? soundManager->hardModeBgm : soundManager->bgm;
    // A track already set is left running, so a retry in the same mode doesn't start the music
    // over.
    if (soundManager->asBGM->clip() != track) {
        soundManager->asBGM->SetClip(track);
        soundManager->asBGM->Play();
    }
}

// --- the queue and the held piece ------------------------------------------------------

GameObject* GameManager::TemplateOf(int level) const {
    const auto& templates = isHardMode ? animalTemplates_hardMode : animalTemplates;
    if (level < 0 || level >= int(templates.size())) return nullptr;
    return templates[size_t(level)].get();
}

// The integer Range leaves out its upper end. With a highest level of 3 the draw is 0 to 2, with 4
// it is 0 to 3, and from 5 up 0 to 4. Once the top level has been made, level 0 drops out and the
// draw is 1 to 4.
int GameManager::DrawAfterNextLevel() const {
    const int m = currentMaxLevel;
    const int top = int(animalTemplates.size()) - 1;
    if (m == 0) return 0;
    if (m >= 1 && m <= 4) return engine::Random::Range(0, m);
    if (m == top) return engine::Random::Range(1, 5);
    return engine::Random::Range(0, 5);
}

void GameManager::GenerateBlock() {
    // A surplus spawn request ends here while a piece is held, and the queue doesn't move.
    if (grabBlock || !blocks) return;

    GameObject* piece = nullptr;
    for (auto& child : blocks->children()) {
        // Hidden children are pieces left from merges or earlier games. Both modes share this
        // container, so level and mode must both match.
        if (!child->IsAlive() || child->activeSelf()) continue;
        auto* animal = child->GetComponent<Animal>();
        if (!animal || animal->level != nextBlockIndex || animal->isHardMode != isHardMode) continue;
        piece = child.get();
        piece->SetActive(true);
        piece->transform().SetLocalRotation(engine::Quaternion::identity());
        // BlockFlip mirrors by a negative x scale, and a reused piece may still carry it: -1 turns
        // back to 1.
        engine::Vector3 scale = piece->transform().localScale();
        if (scale.x < 0) {
            scale.x = -scale.x;
            piece->transform().SetLocalScale(scale);
        }
        break;
    }
    if (!piece) {
        GameObject* tmpl = TemplateOf(nextBlockIndex);
        if (!tmpl) return;
        piece = engine::Instantiate(*tmpl, blocks.get());
        if (auto* animal = piece->GetComponent<Animal>()) {
            animal->level = nextBlockIndex;
            animal->isHardMode = isHardMode;
        }
    }

    grabBlock = piece;
    piece->transform().SetPosition(blockSpawnPos);
    // With collider and gravity off, the held piece touches nothing and hangs at the spawn point
    // until BlockDrop turns both on.
    if (auto* collider = piece->GetComponent<engine::PolygonCollider2D>()) collider->SetEnabled(false);
    StopBody(piece, true);
    if (auto* animal = piece->GetComponent<Animal>()) animal->PlayScaleUpAni();

    // The queue moves on only after the piece was made from nextBlockIndex. From next 0 and
    // after-next 1 it goes to next 1 and a fresh draw.
    nextBlockIndex = afterNextBlockIndex;
    SetNextBlockThumnail(nextBlockIndex, nextThumnailIcon.get());
    afterNextBlockIndex = DrawAfterNextLevel();
    SetNextBlockThumnail(afterNextBlockIndex, afterNextThumnailIcon.get());
}

void GameManager::SetNextBlockThumnail(int blockIndex, engine::Image* image) {
    if (!image) return;
    GameObject* tmpl = TemplateOf(blockIndex);
    if (!tmpl) return;
    // The true lets the search reach inactive children as well. When nothing is found, the icon
    // keeps its last picture.
    auto* renderer = tmpl->GetComponentInChildren<engine::SpriteRenderer>(true);
    if (!renderer) return;
    image->SetSprite(renderer->sprite);
    image->SetNativeSize();
}

void GameManager::BlockRot(bool isLeft) {
    if (!grabBlock) return;
    // The step is per call, not per second: at the default 1.5, sixty calls turn the piece by 90
    // degrees.
    grabBlock->transform().RotateZ(isLeft ? animalRotateWeight : -animalRotateWeight);
    PlayPeriodicSFX_block();
}

void GameManager::BlockFlip() {
    if (!grabBlock) return;
    engine::Vector3 scale = grabBlock->transform().localScale();
    scale.x = -scale.x;
    grabBlock->transform().SetLocalScale(scale);
    if (soundManager) soundManager->PlayEffectSound(soundManager->flip);
}

void GameManager::BlockDrop() {
    if (soundManager) soundManager->PlayEffectSound(soundManager->drop);
    if (GameObject* piece = grabBlock.get()) {
        if (auto* collider = piece->GetComponent<engine::PolygonCollider2D>()) collider->SetEnabled(true);
        if (auto* rb = piece->GetComponent<engine::Rigidbody2D>()) rb->SetGravityScale(1);
    }
    lastDropBlock = grabBlock;
    // Has to be empty before the scheduled GenerateBlock runs, or that call would return without a
    // new piece. Control stays off until the new piece calls BlockIsReady.
    grabBlock = nullptr;
    canControlGrabBlock = false;
    Invoke("GenerateBlock", blockSpawnCoolTime);
}

void GameManager::BowlRot(bool isLeft) {
    if (!watermelonBowl) return;
    watermelonBowl->transform().RotateZ(isLeft ? bowlRotateWeight : -bowlRotateWeight);
    PlayPeriodicSFX_melon();
}

void GameManager::PlayPeriodicSFX_block() {
    const float t = engine::Time::time();
    // Rotation comes in many small calls, so the sound waits until more than RotSoundTerm has
    // passed. With a term of 0.2, calls at 1.0, 1.1 and 1.3 after a long silence play at 1.0 and
    // 1.3.
    if (t - lastPlayedTime_block > RotSoundTerm) {
        if (soundManager) soundManager->PlayEffectSound(soundManager->blockRotSound);
        lastPlayedTime_block = t;
    }
}

void GameManager::PlayPeriodicSFX_melon() {
    const float t = engine::Time::time();
    // The flag, cleared by Init, lets the first bowl turn of a game sound at once, however recent
    // the last sound was.
    if (!hasPlayedMelonRotSound || t - lastPlayedTime_melon > RotSoundTerm) {
        if (soundManager) soundManager->PlayEffectSound(soundManager->melonRotSound);
        lastPlayedTime_melon = t;
        hasPlayedMelonRotSound = true;
    }
}

void GameManager::SetGrabBlockControllable() {
    canControlGrabBlock = true;
}

// --- pause, end, restart, title screen ---------------------------------------------------

void GameManager::ActivePauseScreen() {
    state = State::Stop;
    engine::Time::SetTimeScale(0);
    if (pauseCanvas) {
        pauseCanvas->SetActive(true);
        if (GameObject* sub = engine::ChildObjectAt(pauseCanvas.get(), 2)) sub->SetActive(false);
    }
}

void GameManager::PauseWhenHidden() {
    if (state == State::Playing && pauseCanvas && !pauseCanvas->activeSelf()) ActivePauseScreen();
}

void GameManager::InactivePauseScreen() {
    state = State::Playing;
    engine::Time::SetTimeScale(1);
    SetShown(pauseCanvas, false);
}

void GameManager::GameOver() {
    // A piece dropped just before the end has its successor scheduled, which must not appear on
    // the finished board. The pieces already there stay until Init or GoToMainScreen clears them.
    CancelInvoke("GenerateBlock");
    state = State::Stop;
    engine::Time::SetTimeScale(0);
    lastDropBlock = nullptr;
    grabBlock = nullptr;
    canControlGrabBlock = false;
    // A heart offer opened in the same step (two pieces lost at once) must not stay over it.
    if (rewardCanvas) rewardCanvas->SetActive(false);
    // Before the screen opens, so it shows whether the record moved.
    if (PlayRecorder* records = PlayRecorder::instance.get()) records->GameEnded(*this, false);
    if (gameoverCanvas)
        if (auto* screen = gameoverCanvas->GetComponent<IGameOverScreen>()) screen->ActiveGameOverScreen();
    EnsureModeMusic();
}

void GameManager::Retry() {
    // Without this, a spawn left over from the old game could fire as well as the one Init
    // schedules.
    CancelInvoke("GenerateBlock");
    currentMaxLevel = 0;
    state = State::Stop;
    engine::Time::SetTimeScale(0);
    canControlGrabBlock = false;
    lastDropBlock = nullptr;
    grabBlock = nullptr;
    InactivePauseScreen();
    Init();
}

void GameManager::GoToMainScreen() {
    CancelInvoke("GenerateBlock");
    currentMaxLevel = 0;
    // State stays Stop on the title screen although the clock is set running further down, so
    // Animal::FixedUpdate makes no fall checks there.
    state = State::Stop;
    lastDropBlock = nullptr;
    grabBlock = nullptr;
    canControlGrabBlock = false;

    ClearPieces(blocks.get());

    // Children 1 and 2 are taken by position, so their order under mainScreen matters. The first
    // keeps its gravity; the second loses it and hangs where it is put.
    if (GameObject* melon = engine::ChildObjectAt(mainScreen.get(), 1)) {
        StopBody(melon, false);
        melon->transform().SetLocalPosition({6, -5.5f, 0});
        melon->transform().SetLocalRotation(engine::Quaternion::identity());
        melon->SetActive(true);
    }
    if (GameObject* startPiece = engine::ChildObjectAt(mainScreen.get(), 2)) {
        StopBody(startPiece, true);
        startPiece->transform().SetLocalPosition({2.3f, 6.4f, 0});
        startPiece->transform().SetLocalRotation(engine::Quaternion::identity());
        if (auto* button = startPiece->GetComponent<IStartPiece>()) button->Rearm();
    }

    if (MelonJuiceStain) MelonJuiceStain->color = engine::Color(1, 1, 1, 0);

    if (auto* toggle = gameObject()->GetComponent<ITitleToggles>()) toggle->ToggleOnBegin();

    // Applies the mode already chosen: this brings back that mode's title screen and points the
    // shared references at its objects.
    ToggleHardMode(isHardMode);
    engine::Time::SetTimeScale(1);

    if (engine::Camera* cam = engine::Camera::main()) {
        if (GameObject* rig = cam->gameObject()->parent()) {
            if (auto* animator = rig->GetComponent<engine::Animator>()) {
                animator->SetEnabled(true);
                animator->SetTrigger("goToStart");
            }
        }
    }

    EnsureModeMusic();
}

void GameManager::ToggleHardMode(bool _isHardMode) {
    isHardMode = _isHardMode;
    SetShown(mainScreen, !isHardMode);
    SetShown(mainScreen_hardMode, isHardMode);
    // The bowl, canvases and lid sensors are only repointed here, not shown or hidden; that is
    // done for the title screens and icon rows alone. Code using the unsuffixed references then
    // works in either mode.
    watermelonBowl = isHardMode ? watermelonBowl_hardMode : watermelonBowl_normalMode;
    AbolutionBlocks = isHardMode ? abolutionBlocks_hardMode : abolutionBlocks_noraml;
    gameIntroCanvas = isHardMode ? gameIntroCanvas_hardMode : gameIntroCanvas_normalMode;
    gameplayScreen = isHardMode ? gameplayScreen_hardMode : gameplayScreen_normalMode;
    lidSensorParent = isHardMode ? lidSensorParent_hardMode : lidSensorParent_normalMode;
    gameoverCanvas = isHardMode ? gameoverCanvas_hardMode : gameoverCanvas_normalMode;
    trueEndigScreen = isHardMode ? trueEndigScreen_hardMode : trueEndigScreen_normalMode;
    TrueEndGuidePopup = isHardMode ? TrueEndGuidePopup_hardMode : TrueEndGuidePopup_noramlMode;
    SetShown(abolutionBlocks_hardMode, isHardMode);
    SetShown(abolutionBlocks_noraml, !isHardMode);
    if (soundManager) soundManager->SwtichBgm(isHardMode);
}

void GameManager::GameSet_firstStart_ByMode() {
    if (isHardMode) {
        if (mainScreen_hardMode)
            if (auto* screen = mainScreen_hardMode->GetComponent<IModeTitleScreen>())
                screen->GameSet_firstStart();
    } else if (mainScreen) {
        if (auto* screen = mainScreen->GetComponent<IModeTitleScreen>()) screen->GameSet_firstStart();
    }
}

// --- effects ---------------------------------------------------------------------------

void GameManager::PlayEffect(engine::Vector3 pos, GameObject* pool) {
    if (!pool) return;
    for (auto& child : pool->children()) {
        if (!child->IsAlive()) continue;
        auto* renderer = child->GetComponent<engine::SpriteRenderer>();
        if (!renderer || renderer->enabled()) continue;
        child->transform().SetPosition(pos);
        // Taken at once, so a second effect in the same frame goes to the next entry; the
        // clip shows it from its first frame anyway.
        renderer->SetEnabled(true);
        if (auto* animator = child->GetComponent<engine::Animator>()) {
            // Init turns the animators off, so one may need enabling before it can act on the
            // trigger.
            if (!animator->enabled()) animator->SetEnabled(true);
            animator->SetTrigger("play");
        }
        return;
    }
}

}  // namespace game
