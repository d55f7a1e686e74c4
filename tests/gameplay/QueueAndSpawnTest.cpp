/*
 * Drives the game manager through its piece queue: the first spawn, the choice of the level after
 * next, the reuse of hidden pieces, the drop and the retry. The tests step game time with Frames
 * or Seconds and read the manager's fields directly. GenerateBlock is at the centre: it puts a
 * piece of level nextBlockIndex into grabBlock and moves the queue on, so a test that calls it by
 * hand first clears grabBlock. The first test calls Init itself, while the rest go through
 * StartGame and rely on a piece being held when it returns.
 */
#include <set>

#include "GameWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

using namespace gameplaytest;
using engine::GameObject;

namespace {

using GameplayQueueTest = GameWorld;

// Gives the raw pointer so that tests compare identity: an icon passes only if it shows the very
// sprite object of that level's template. The level must be a valid index, as nothing checks it
// here.
const engine::Sprite* TemplateSprite(game::GameManager* gm, int level) {
    return gm->animalTemplates[size_t(level)]->GetComponent<engine::SpriteRenderer>()->sprite.get();
}

}  // namespace

TEST_F(GameplayQueueTest, FreshGameShowsLevelsZeroAndOneAndSpawnsLevelZeroAfterHalfASecond) {
    gm->Init();
    EXPECT_EQ(gm->nextThumnailIcon->sprite().get(), TemplateSprite(gm, 0));
    EXPECT_EQ(gm->afterNextThumnailIcon->sprite().get(), TemplateSprite(gm, 1));
    // A frame is 0.02 s, so this stops one frame short of the half second and the two frames below
    // reach 0.52 s. Neither check falls on 0.5 s exactly, where rounding could decide it.
    Frames(24);  // 0.48 s
    EXPECT_FALSE(gm->grabBlock);
    Frames(2);
    ASSERT_TRUE(gm->grabBlock);
    EXPECT_EQ(LevelOf(gm->grabBlock.get()), 0);
    EXPECT_TRUE(gm->canControlGrabBlock);
    // The held piece hangs at the spawn point, passing through nothing.
    EXPECT_FALSE(ColliderOf(gm->grabBlock.get())->enabled());
    EXPECT_EQ(BodyOf(gm->grabBlock.get())->gravityScale(), 0);
    // Another 0.4 s would let a piece under gravity sink well beyond the tolerance.
    Frames(20);
    EXPECT_NEAR(gm->grabBlock->transform().position().y, gm->blockSpawnPos.y, 1e-4);
    // The queue moved on: level 1 is next, and with nothing made yet level 0 after it.
    EXPECT_EQ(gm->nextBlockIndex, 1);
    EXPECT_EQ(gm->afterNextBlockIndex, 0);
    EXPECT_EQ(gm->nextThumnailIcon->sprite().get(), TemplateSprite(gm, 1));
}

TEST_F(GameplayQueueTest, AfterNextLevelFollowsTheHighestLevelMade) {
    struct Case {
        int maxLevel;
        std::set<int> expected;
    };
    // The choice covers the levels below the highest one made, up to level 4: 3 gives 0, 1 and 2,
    // while 8 gives the same set as 5. With 0 there is nothing below, and level 0 is still drawn.
    const Case cases[] = {
        {0, {0}},
        {1, {0}},
        {3, {0, 1, 2}},
        {4, {0, 1, 2, 3}},
        {5, {0, 1, 2, 3, 4}},
        {8, {0, 1, 2, 3, 4}},
        {9, {1, 2, 3, 4}},  // the top level keeps level 0 out
    };
    StartGame();
    for (const Case& c : cases) {
        // The same seed for each case makes the 200 draws repeatable, so a level cannot be missed
        // by chance in one run and found in the next.
        engine::Random::InitState(77);
        gm->currentMaxLevel = c.maxLevel;
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) {
            // Frees the hand without touching the queue, as a drop does.
            gm->grabBlock->SetActive(false);
            gm->grabBlock = nullptr;
            gm->GenerateBlock();
            // Only the after-next level was drawn under this maximum; the next one may still date
            // from the case before.
            seen.insert(gm->afterNextBlockIndex);
        }
        EXPECT_EQ(seen, c.expected) << "highest level " << c.maxLevel;
    }
}

TEST_F(GameplayQueueTest, HiddenPieceIsReusedOnlyForItsLevelAndMode) {
    struct Case {
        const char* name;
        int level;
        bool hard;
        bool hidden;
        bool reused;
    };
    // Each of the last three cases differs from the first in one property, so a failure names the
    // condition that the reuse overlooked.
    const Case cases[] = {
        {"same level and mode", 0, false, true, true},
        {"other level", 1, false, true, false},
        {"hard-mode piece in normal mode", 0, true, true, false},
        {"piece still in play", 0, false, false, false},
    };
    StartGame();
    for (const Case& c : cases) {
        for (GameObject* p : Shown()) p->SetActive(false);
        // Only the candidate is hidden in the pool: every other entry is taken away.
        for (auto& child : gm->blocks->children()) engine::Destroy(child.get());
        // Lets the destroyed entries go before the candidate joins the pool.
        Frames(1);
        gm->grabBlock = nullptr;
        GameObject* candidate = Piece(c.level, {3, 3, 0}, 0, c.hard);
        candidate->SetActive(!c.hidden);
        // Set by hand because each GenerateBlock moves the queue on; otherwise a later case would
        // ask for whatever level was drawn.
        gm->nextBlockIndex = 0;
        gm->GenerateBlock();
        ASSERT_TRUE(gm->grabBlock) << c.name;
        EXPECT_EQ(gm->grabBlock.get() == candidate, c.reused) << c.name;
        EXPECT_EQ(LevelOf(gm->grabBlock.get()), 0) << c.name;
        EXPECT_FALSE(gm->grabBlock->GetComponent<game::Animal>()->isHardMode) << c.name;
    }
}

TEST_F(GameplayQueueTest, ReusedPieceComesBackUnflippedAndUnrotated) {
    StartGame();
    GameObject* held = gm->grabBlock.get();
    gm->BlockFlip();
    for (int i = 0; i < 20; ++i) gm->BlockRot(true);
    // A flip shows as a negative x scale. This makes sure the piece really changed, so the checks
    // after the reuse cannot pass on one that was never flipped.
    ASSERT_LT(held->transform().localScale().x, 0);
    held->SetActive(false);
    gm->grabBlock = nullptr;
    gm->nextBlockIndex = 0;
    gm->GenerateBlock();
    // It has to be the same object: a new piece would be upright anyway and prove nothing about
    // the reset.
    ASSERT_EQ(gm->grabBlock.get(), held);
    EXPECT_GT(held->transform().localScale().x, 0);
    EXPECT_NEAR(held->transform().localScale().x, gm->animalTemplates[0]->transform().localScale().x, 1e-6);
    EXPECT_TRUE(held->transform().localRotation() == engine::Quaternion::identity());
    EXPECT_NEAR(held->transform().position().x, gm->blockSpawnPos.x, 1e-5);
}

TEST_F(GameplayQueueTest, DroppedPieceFallsAndTheNextComesAfterTheCoolTime) {
    StartGame();
    GameObject* dropped = gm->grabBlock.get();
    gm->BlockDrop();
    EXPECT_FALSE(gm->grabBlock);
    EXPECT_FALSE(gm->canControlGrabBlock);
    EXPECT_EQ(gm->lastDropBlock.get(), dropped);
    EXPECT_TRUE(ColliderOf(dropped)->enabled());
    EXPECT_EQ(BodyOf(dropped)->gravityScale(), 1);
    EXPECT_EQ(Played("drop"), 1);
    // Stops 0.06 s, three frames, before the cool time ends; the 0.1 s further down then passes it
    // by 0.04 s.
    Seconds(gm->blockSpawnCoolTime - 0.06f);
    EXPECT_FALSE(gm->grabBlock);
    EXPECT_LT(dropped->transform().position().y, gm->blockSpawnPos.y - 1);
    Seconds(0.1f);
    ASSERT_TRUE(gm->grabBlock);
    EXPECT_NE(gm->grabBlock.get(), dropped);
    // Level 1 was next in the queue after the opening level 0.
    EXPECT_EQ(LevelOf(gm->grabBlock.get()), 1);
}

TEST_F(GameplayQueueTest, RetryDuringAPendingSpawnLeavesOneHeldPiece) {
    StartGame();
    gm->BlockDrop();
    // Well inside the cool time, so the spawn from the drop is still pending when Retry runs.
    Seconds(0.3f);
    gm->Retry();
    EXPECT_EQ(gm->state, game::GameManager::State::Playing);
    // Past both the cancelled spawn (1 s after the drop) and the new one (0.5 s after Retry).
    Seconds(1.5f);
    ASSERT_TRUE(gm->grabBlock);
    std::vector<GameObject*> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], gm->grabBlock.get());
    // Level 0 shows that the queue began again; carried on, it would have given level 1.
    EXPECT_EQ(LevelOf(shown[0]), 0);
    EXPECT_FALSE(gm->IsInvoking("GenerateBlock"));
}
