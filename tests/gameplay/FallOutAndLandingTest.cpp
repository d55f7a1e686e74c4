/*
 * Follows pieces that leave the field and the first piece that lands in the bowl. A piece is lost
 * either by being below the field, which counts only in the Playing state, or by touching the dead
 * zone, which counts in any state. Either way costs a heart, and losing the last one ends the
 * game. The landing tests watch the tutorial text give way to the block name panel once per game.
 */
#include "GameWorld.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "gameplay/WatermelonBowl.h"

using namespace gameplaytest;
using engine::GameObject;

namespace {

class GameplayFallOutTest : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        OpenField();
        gm->Init();
        // Init leaves a spawn pending. Cancelling it keeps a held piece from appearing among those
        // the tests place themselves.
        gm->CancelInvoke("GenerateBlock");
    }
    engine::Animator* BowlAnimator() { return gm->watermelonBowl->GetComponent<engine::Animator>(); }
};

}  // namespace

TEST_F(GameplayFallOutTest, PieceBelowTheFieldCountsOnlyWhilePlaying) {
    engine::Ref<GameObject> piece = Piece(1, {30, -45, 0});  // beside the dead zone, below the field
    // Without gravity the piece stays where it is put, so the change of state alone decides when
    // it is lost.
    BodyOf(piece.get())->SetGravityScale(0);
    gm->state = game::GameManager::State::Stop;
    Frames(10);
    EXPECT_TRUE(piece);
    EXPECT_EQ(gm->life, 3);

    gm->state = game::GameManager::State::Playing;
    Frames(1);
    EXPECT_FALSE(piece);
    EXPECT_EQ(gm->life, 2);
    EXPECT_EQ(Played("blockOut"), 1);
    EXPECT_EQ(BowlAnimator()->currentStateName(), "blockOut");
}

TEST_F(GameplayFallOutTest, DeadZoneTakesAHeartInAnyState) {
    for (auto state : {game::GameManager::State::Playing, game::GameManager::State::Stop}) {
        gm->state = state;
        // Hearts carry over between the rounds, 3 to 2 and then 2 to 1, so the game does not end
        // within the loop.
        const int before = gm->life;
        engine::Ref<GameObject> piece = Piece(0, {12, -12, 0});  // beside the head, above the dead zone
        ASSERT_TRUE(RunUntil([&] { return !piece; }, 200));
        EXPECT_EQ(gm->life, before - 1);
    }
    EXPECT_EQ(Played("blockOut"), 2);
}

TEST_F(GameplayFallOutTest, LastHeartLostEndsTheGame) {
    StartGame();
    // With one heart left, a single lost piece is enough to reach the end of the game.
    gm->life = 1;
    gm->BlockDrop();  // a spawn is now pending
    engine::Ref<GameObject> piece = Piece(0, {12, -12, 0});
    ASSERT_TRUE(RunUntil([&] { return !piece; }, 200));
    EXPECT_EQ(gm->life, 0);
    EXPECT_EQ(gm->state, game::GameManager::State::Stop);
    EXPECT_EQ(rt->timeScale(), 0);
    EXPECT_TRUE(gm->gameoverCanvas->activeSelf());
    EXPECT_FALSE(gm->grabBlock);
    // The spawn queued by BlockDrop must be cancelled too, or it would still be waiting when the
    // clock runs again.
    EXPECT_FALSE(gm->IsInvoking("GenerateBlock"));
}

TEST_F(GameplayFallOutTest, FirstLandingInTheBowlShowsLevelZeroOnce) {
    ASSERT_TRUE(gm->tutoText->activeSelf());
    ASSERT_FALSE(gm->CycleBlockNamePanel->activeSelf());
    GameObject* piece = Piece(0, {0, 2, 0});
    ASSERT_TRUE(RunUntil([&] { return gm->isFirstBlockDetected; }, 200));
    EXPECT_FALSE(gm->tutoText->activeSelf());
    EXPECT_TRUE(gm->CycleBlockNamePanel->activeSelf());
    // Child 0 of the block row and of the teaser texts belongs to level 0, the level of the piece
    // dropped here.
    auto* icon = gm->AbolutionBlocks->transform().GetChild(0)->gameObject()->GetComponent<engine::Image>();
    EXPECT_TRUE(icon->color == engine::Color(1, 1, 1, 1));
    EXPECT_FALSE(gm->AbolutionBlockTeaserTexts->transform().GetChild(0)->gameObject()->activeSelf());
    auto* face =
        gm->watermelonBowl->transform().GetChild(1)->gameObject()->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(face->sprite, gm->watermelonBowl->GetComponent<game::WatermelonBowl>()->faces[0]);
    EXPECT_TRUE(piece->activeSelf());

    // Later landings do nothing.
    gm->tutoText->SetActive(true);
    GameObject* second = Piece(1, {-2, 3, 0});
    // 150 frames are 3 s, time for the second piece to fall into the bowl. The tutorial text,
    // switched back on by hand, would be hidden again if this landing counted.
    Frames(150);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_TRUE(gm->tutoText->activeSelf());

    // A new game waits for its own first landing.
    gm->Init();
    EXPECT_FALSE(gm->isFirstBlockDetected);
    EXPECT_FALSE(gm->CycleBlockNamePanel->activeSelf());
    EXPECT_TRUE(gm->AbolutionBlockTeaserTexts->transform().GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(icon->color == gm->AbolutionBlockDisableColor);
}
