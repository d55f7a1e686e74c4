/*
 * Drives the game's controller through its life in the real main scene: title, play, pause, game
 * over, return to the title and the switch to hard mode. The fixture builds the scene, and its
 * StartGame opens the field, calls Init and waits for the first held piece. Spawns and animation
 * changes take effect as frames run, so tests advance the world before checking them. The
 * stored-gold test builds its own runtime for each case, because the preference must be in place
 * before the scene starts.
 */
#include "GameWorld.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "screens/GameStartButton.h"
#include "screens/SteamAchievement.h"
#include "game/GameStartup.h"

using namespace gameplaytest;
using engine::GameObject;
using State = game::GameManager::State;

namespace {

using GameplayCycleTest = GameWorld;

// Picks by position among the children, so the tests depend on the scene's child order: an object
// inserted earlier under the pause canvas or the title screen shifts the indexes used here.
GameObject* Child(const engine::Ref<GameObject>& go, int i) {
    return go->transform().GetChild(i)->gameObject();
}

}  // namespace

TEST_F(GameplayCycleTest, SceneStartsOnTheTitleScreen) {
    EXPECT_EQ(gm->state, State::Stop);
    EXPECT_TRUE(gm->mainScreen->activeSelf());
    EXPECT_FALSE(gm->mainScreen_hardMode->activeSelf());
    EXPECT_TRUE(gm->mainScreenCanvas->activeSelf());
    EXPECT_FALSE(gm->gameplayScreen->activeSelf());
    EXPECT_FALSE(gm->rewardCanvas->activeSelf());
    EXPECT_FALSE(gm->pauseCanvas->activeSelf());
    // The unsuffixed field refers to the set of the current mode, so comparing pointers shows
    // which mode is active.
    EXPECT_EQ(gm->watermelonBowl.get(), gm->watermelonBowl_normalMode.get());
    EXPECT_EQ(sound->asBGM->clip(), sound->bgm);
    EXPECT_TRUE(sound->asBGM->isPlaying());
    EXPECT_EQ(gm->soundManager.get(), sound);
}

TEST_F(GameplayCycleTest, SecondControllerRemovesItself) {
    // Held by a Ref rather than a raw pointer because the duplicate destroys itself while being
    // added, and the Ref then reads as empty before a frame has run.
    engine::Ref<GameObject> extra = GameObject::Create("GameManager2");
    extra->AddComponent<game::GameManager>();
    EXPECT_FALSE(extra);
    // Lets the duplicate's teardown finish, to show that it does not clear or replace the shared
    // instance.
    Frames(1);
    EXPECT_EQ(game::GameManager::instance.get(), gm);
}

TEST_F(GameplayCycleTest, PauseStopsTheClockAndClosesTheSubPanel) {
    StartGame();
    GameObject* sub = Child(gm->pauseCanvas, 2);
    // Opened beforehand so that the later check proves pausing closes it.
    sub->SetActive(true);
    gm->ActivePauseScreen();
    EXPECT_EQ(gm->state, State::Stop);
    EXPECT_EQ(rt->timeScale(), 0);
    EXPECT_TRUE(gm->pauseCanvas->activeSelf());
    EXPECT_FALSE(sub->activeSelf());
    // Lets go of the piece StartGame left held and queues the next one.
    gm->BlockDrop();
    // Counts frames, not game time: 150 frames run, but with a time scale of 0 the spawn delay
    // does not advance.
    Seconds(3);
    EXPECT_FALSE(gm->grabBlock);  // the spawn waits on game time
    gm->InactivePauseScreen();
    EXPECT_EQ(gm->state, State::Playing);
    EXPECT_FALSE(gm->pauseCanvas->activeSelf());
    // The full cool time is waited from the resume, with 0.05 s, two to three frames, as margin.
    Seconds(gm->blockSpawnCoolTime + 0.05f);
    EXPECT_TRUE(gm->grabBlock);
}

TEST_F(GameplayCycleTest, HiddenPausesOnlyAGameInPlay) {
    // At the title nothing opens over the screen.
    gm->PauseWhenHidden();
    EXPECT_FALSE(gm->pauseCanvas->activeSelf());
    EXPECT_EQ(rt->timeScale(), 1);
    StartGame();
    gm->PauseWhenHidden();
    EXPECT_EQ(gm->state, State::Stop);
    EXPECT_EQ(rt->timeScale(), 0);
    EXPECT_TRUE(gm->pauseCanvas->activeSelf());
    // Hidden again while paused, with the settings open over the pause screen: they stay.
    GameObject* sub = Child(gm->pauseCanvas, 2);
    sub->SetActive(true);
    // A second full pause would close the sub-panel, as ActivePauseScreen does, so a game already
    // stopped has to be left alone.
    gm->PauseWhenHidden();
    EXPECT_TRUE(sub->activeSelf());
    // Over a game that ended nothing opens either.
    gm->InactivePauseScreen();
    // Play is resumed first, so the pause canvas is hidden before the game ends and the last check
    // can tell whether it was opened again.
    gm->GameOver();
    gm->PauseWhenHidden();
    EXPECT_FALSE(gm->pauseCanvas->activeSelf());
}

TEST_F(GameplayCycleTest, GoToMainScreenResetsTheTitleAndCancelsTheSpawn) {
    gm->GameSet_firstStart_ByMode();
    StartGame();
    EXPECT_FALSE(gm->mainScreen->activeSelf());
    EXPECT_TRUE(gm->gameplayScreen->activeSelf());
    // From here to BlockDrop the title objects and the controller are moved off their starting
    // values, so that each reset checked below has something to undo.
    gm->currentMaxLevel = 4;
    GameObject* melon = Child(gm->mainScreen, 1);
    GameObject* start = Child(gm->mainScreen, 2);
    melon->transform().SetLocalPosition({0, -20, 0});
    melon->SetActive(false);
    start->transform().SetLocalPosition({1, 1, 0});
    start->transform().SetLocalEulerZ(40);
    start->GetComponent<game::GameStartButton>()->SetEnabled(false);
    gm->BlockDrop();

    gm->GoToMainScreen();
    EXPECT_EQ(gm->state, State::Stop);
    EXPECT_EQ(gm->currentMaxLevel, 0);
    // The queued spawn is looked up by its method name, so renaming the method without this string
    // would make the check pass for nothing.
    EXPECT_FALSE(gm->IsInvoking("GenerateBlock"));
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(gm->mainScreen->activeSelf());
    EXPECT_TRUE(melon->activeSelf());
    EXPECT_TRUE(melon->transform().localPosition() == engine::Vector3(6, -5.5f, 0));
    EXPECT_TRUE(start->transform().localPosition() == engine::Vector3(2.3f, 6.4f, 0));
    EXPECT_TRUE(start->transform().localRotation() == engine::Quaternion::identity());
    // Without gravity the start object stays where it was put back instead of falling.
    EXPECT_EQ(BodyOf(start)->gravityScale(), 0);
    EXPECT_TRUE(start->GetComponent<game::GameStartButton>()->enabled());
    EXPECT_EQ(gm->MelonJuiceStain->color.a, 0);
    EXPECT_FALSE(gm->gameplayScreen->activeSelf());  // the title screen's lists are applied again
    EXPECT_EQ(rt->timeScale(), 1);
    auto* rig = engine::Camera::main()->gameObject()->parent()->GetComponent<engine::Animator>();
    EXPECT_TRUE(rig->enabled());
    // The animator is enabled at once, but its state is read after a frame has updated it.
    Frames(1);
    EXPECT_EQ(rig->currentStateName(), "goToStart");
    // Runs on so that a spawn that escaped the cancelling would have time to show a piece.
    Seconds(2);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(GameplayCycleTest, HardModeSwitchesTheActiveSetAndItsPieces) {
    gm->ToggleHardMode(true);
    EXPECT_TRUE(gm->isHardMode);
    EXPECT_FALSE(gm->mainScreen->activeSelf());
    EXPECT_TRUE(gm->mainScreen_hardMode->activeSelf());
    EXPECT_EQ(gm->watermelonBowl.get(), gm->watermelonBowl_hardMode.get());
    EXPECT_EQ(gm->AbolutionBlocks.get(), gm->abolutionBlocks_hardMode.get());
    EXPECT_EQ(gm->gameoverCanvas.get(), gm->gameoverCanvas_hardMode.get());
    EXPECT_EQ(gm->TrueEndGuidePopup.get(), gm->TrueEndGuidePopup_hardMode.get());
    EXPECT_TRUE(gm->abolutionBlocks_hardMode->activeSelf());
    EXPECT_FALSE(gm->abolutionBlocks_noraml->activeSelf());
    EXPECT_EQ(sound->asBGM->clip(), sound->hardModeBgm);

    gm->GameSet_firstStart_ByMode();
    EXPECT_FALSE(gm->mainScreen_hardMode->activeSelf());
    EXPECT_TRUE(gm->gameplayScreen_hardMode->activeSelf());
    StartGame();
    auto* animal = gm->grabBlock->GetComponent<game::Animal>();
    EXPECT_TRUE(animal->isHardMode);
    // The first piece is level 0, so its sprite is compared with the first template of the
    // hard-mode list.
    EXPECT_EQ(gm->grabBlock->GetComponent<engine::SpriteRenderer>()->sprite,
              gm->animalTemplates_hardMode[0]->GetComponent<engine::SpriteRenderer>()->sprite);

    // Back to normal mode: the hard-mode piece left in the pool is not taken.
    GameObject* hardPiece = gm->grabBlock.get();
    gm->GoToMainScreen();
    gm->ToggleHardMode(false);
    StartGame();
    EXPECT_NE(gm->grabBlock.get(), hardPiece);
    EXPECT_FALSE(gm->grabBlock->GetComponent<game::Animal>()->isHardMode);
}

TEST_F(GameplayCycleTest, InitLeavesMatchingMusicAloneAndRestoresTheModeTrack) {
    const size_t plays = audio->Played().size();
    gm->Init();
    EXPECT_EQ(audio->Played().size(), plays);  // already the normal track: not restarted
    // Puts on a track that does not belong to the mode, so the next Init has to change the clip
    // and play it, unlike the one above.
    sound->asBGM->SetClip(sound->trueEndBgm);
    sound->asBGM->Play();
    gm->Init();
    EXPECT_EQ(sound->asBGM->clip(), sound->bgm);
    EXPECT_EQ(audio->Played().back().clip, "bgm");
}

TEST(GameplayStartTest, FixedHeadIsReportedAgainAtStart) {
    struct Case {
        bool stored;
        int value;
        bool reported;
    };
    // Covers the matching stored value, a different stored value and no stored value at all.
    for (const Case c : {Case{true, 724, true}, Case{true, 1, false}, Case{false, 0, false}}) {
        engine::LogCapture log;
        // The process id keeps test processes running at the same time out of each other's
        // preferences.
        auto dir = std::filesystem::temp_directory_path() / ("mb_gold_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::Preferences::SetDataDirectory(dir);
        if (c.stored) engine::Preferences::SetInt("Gold", c.value);
        {
            // Scoped so that the runtime is gone before the data directory is switched back and
            // removed.
            engine::Runtime rt;
            game::InstallSubsystems();
            game::StartFirstScene(rt);
            rt.RunFrames(1);
            ASSERT_TRUE(game::SteamAchievement::instance);
            EXPECT_EQ(game::SteamAchievement::instance->IsAchieved("FIX_HEAD"), c.reported) << c.value;
        }
        engine::Preferences::SetDataDirectory({});
        std::filesystem::remove_all(dir);
    }
}

// Pieces of a game that ended which the spawn never takes again (levels above 4) are
// destroyed when the next starts, not kept hidden under `blocks`: over a long session they
// piled up, costing memory and frame time.
TEST_F(GameplayCycleTest, ANewGameLeavesNoHiddenHighLevelPiecesBehind) {
    StartGame();
    std::vector<size_t> alive;
    for (int round = 0; round < 3; ++round) {
        // Gives levels 5, 6, 7, 5, 6, 7 in three columns at x = -1, 0 and 1 and two rows at y = 1
        // and 2; for example i = 4 is level 6 at (0, 2).
        for (int i = 0; i < 6; ++i) Piece(5 + i % 3, {float(i % 3) - 1.0f, 1.0f + float(i / 3), 0});
        Frames(5);
        gm->Retry();
        // Longer than the 0.56 s StartGame allows for a first piece, so the new game has one when
        // the children are counted.
        Seconds(0.7f);
        size_t n = 0, hiddenHigh = 0;
        for (auto& child : gm->blocks->children()) {
            // Destroyed pieces can still be listed among the children and must not be counted.
            if (!child->IsAlive()) continue;
            ++n;
            auto* animal = child->GetComponent<game::Animal>();
            if (!child->activeSelf() && animal && animal->level >= 5) ++hiddenHigh;
        }
        EXPECT_EQ(hiddenHigh, 0u) << "round " << round;
        alive.push_back(n);
    }
    // Some low-level pieces may stay hidden for reuse, so the total need not be zero; equality
    // with the first round shows that it does not grow.
    EXPECT_EQ(alive[2], alive[0]);
}
