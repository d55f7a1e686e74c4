/*
 * Drives gm's turning, flipping and dropping calls frame by frame and checks the resulting angles,
 * sounds and draw order. The bowl tests need a fresh Init(), while those on the held piece go
 * through StartGame() so that grabBlock exists. The sound checks clear the audio records after
 * that setup, so the counts and times belong to the calls under test.
 */
#include <cmath>

#include "GameWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"

using namespace gameplaytest;

namespace {

using GameplayHeldPieceAndBowlTest = GameWorld;

// Gives a signed angle, so a small clockwise turn compares as -3 even where the euler angle reads
// 357.
float SignedZ(const engine::Transform& t) {
    return game::Animal::NormalizeAngle(t.localEulerZ());
}

}  // namespace

TEST_F(GameplayHeldPieceAndBowlTest, TenStepsOfTheBowlKeyTurnItThreeDegrees) {
    const struct {
        bool isLeft;
        float degrees;
    } cases[] = {{true, 3.0f}, {false, -3.0f}};
    for (const auto& c : cases) {
        // Puts the bowl back upright; otherwise the second case would start at 3 degrees and end
        // at 0 instead of -3.
        gm->Init();
        HoldFor(10, [&] { gm->BowlRot(c.isLeft); });
        EXPECT_NEAR(SignedZ(gm->watermelonBowl->transform()), c.degrees, 1e-3) << "left " << c.isLeft;
    }
}

TEST_F(GameplayHeldPieceAndBowlTest, MelonSoundPlaysAtOnceThenAtMostOncePerTerm) {
    gm->Init();
    Frames(5);  // the game clock is well past zero: the first turn must still sound
    audio->ClearRecords();
    HoldFor(40, [&] { gm->BowlRot(true); });
    std::vector<double> times = PlayTimes("melonRotSound");
    ASSERT_GE(times.size(), 2u);
    // One play at the very start, plus one for each full term that fits in the 40 frames; the cast
    // drops a part of a term.
    EXPECT_LE(times.size(), size_t(40 * kFrame / gm->RotSoundTerm) + 1);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GT(times[i] - times[i - 1], gm->RotSoundTerm);

    // A new game sounds on its first turn again, however recent the last one was.
    gm->Init();
    audio->ClearRecords();
    HoldFor(1, [&] { gm->BowlRot(false); });
    EXPECT_EQ(Played("melonRotSound"), 1);
}

TEST_F(GameplayHeldPieceAndBowlTest, TurnedBowlCarriesTheResultingPoseToItsBody) {
    OpenField();
    gm->Init();
    HoldFor(50, [&] { gm->BowlRot(true); });
    Frames(1);
    auto* body = BodyOf(gm->watermelonBowl->transform().GetChild(2)->gameObject());
    ASSERT_NE(body, nullptr);
    // Fifty steps at the 0.3 degrees a step of the ten-step test make 15.
    EXPECT_NEAR(body->rotation(), 15.0f, 0.05f);
}

TEST_F(GameplayHeldPieceAndBowlTest, HeldPieceTurnsFlipsAndSoundsWithSpacing) {
    StartGame();
    engine::GameObject* held = gm->grabBlock.get();
    audio->ClearRecords();
    HoldFor(20, [&] { gm->BlockRot(false); });
    EXPECT_NEAR(SignedZ(held->transform()), -20 * gm->animalRotateWeight, 1e-2);
    std::vector<double> ticks = PlayTimes("blockRotSound");
    ASSERT_FALSE(ticks.empty());
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GT(ticks[i] - ticks[i - 1], gm->RotSoundTerm);

    const float x = held->transform().localScale().x;
    gm->BlockFlip();
    // A flip negates the x scale, so a second flip restores the first value exactly.
    EXPECT_FLOAT_EQ(held->transform().localScale().x, -x);
    EXPECT_EQ(Played("flip"), 1);
    gm->BlockFlip();
    EXPECT_FLOAT_EQ(held->transform().localScale().x, x);
}

TEST_F(GameplayHeldPieceAndBowlTest, OnlyTheHeldPieceIsDrawnOverTheHud) {
    StartGame();
    Frames(1);
    const int hud = gm->gameplayCanvas->GetComponent<engine::Canvas>()->sortingOrder;
    engine::GameObject* first = gm->grabBlock.get();
    auto* drawn = first->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(drawn->overlaySortingOrder.has_value());
    EXPECT_GT(*drawn->overlaySortingOrder, hud);
    // Under the screens that cover play.
    EXPECT_LT(*drawn->overlaySortingOrder, gm->pauseCanvas->GetComponent<engine::Canvas>()->sortingOrder);
    gm->BlockDrop();
    Frames(1);
    EXPECT_FALSE(drawn->overlaySortingOrder.has_value());  // dropped: back in the world
    // grabBlock can be empty between the drop and the next spawn, so the wait asks for a piece
    // that is both present and new.
    ASSERT_TRUE(RunUntil([&] { return gm->grabBlock && gm->grabBlock.get() != first; }, 200));
    Frames(1);
    EXPECT_TRUE(gm->grabBlock->GetComponent<engine::SpriteRenderer>()->overlaySortingOrder.has_value());
    // The game ends with a piece still in hand, and that one must leave the overlay too.
    gm->GameOver();
    Frames(1);
    for (engine::GameObject* piece : Shown())
        EXPECT_FALSE(piece->GetComponent<engine::SpriteRenderer>()->overlaySortingOrder.has_value());
}
