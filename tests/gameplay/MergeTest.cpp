/*
 * Lets pairs of pieces touch in an otherwise still field and checks what comes of it: a merged
 * piece, level progress, hearts, a celebration or the ending mission. A typical test places a pair
 * with DropOnto, runs frames in WaitForMerge until a piece of the next level shows, then reads gm,
 * the audio records and the scene. ClearField empties the field between rounds but leaves gm's
 * progress and the sound counts as they are, and the tests with several rounds build on that.
 */
#include <algorithm>
#include <cmath>

#include "GameWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/scene/Tuning.h"
#include "gameplay/WatermelonBowl.h"
#include "screens/QuestClearPopup.h"
#include "screens/SteamAchievement.h"

using namespace gameplaytest;
using engine::GameObject;
using engine::Vector3;

namespace {

class GameplayMergeTest : public GameWorld {
protected:
    // Play without a held piece or pending spawn, so only the pieces a test places move.
    void SetUp() override {
        GameWorld::SetUp();
        OpenField();
        gm->Init();
        // Has to follow Init(), which leaves a spawn pending; a spawned piece would upset the
        // counts of shown pieces. A test that calls Init() again cancels again.
        gm->CancelInvoke("GenerateBlock");
    }

    struct Pair {
        GameObject* lower;
        GameObject* upper;
    };
    // The lower piece hangs still in the air; the upper one falls onto it from just above.
    // Turning is frozen so the angles at the contact are the ones set here.
    Pair DropOnto(int lowerLevel, int upperLevel, float lowerDegrees = 0, float upperDegrees = 0) {
        GameObject* lower = Piece(lowerLevel, {0, 4, 0}, lowerDegrees);
        BodyOf(lower)->SetGravityScale(0);
        BodyOf(lower)->SetFreezeRotation(true);
        // Grows with the scale of both pieces, so a pair of large ones does not start out
        // overlapping; the upper piece begins 0.2 above this distance.
        const float reach =
            1.28f * (game::tuning::PieceScale(lowerLevel) + game::tuning::PieceScale(upperLevel));
        // The sideways offset of 0.3 gives the pieces different x positions, so a merged piece put
        // at either one instead of the midpoint would be noticed.
        GameObject* upper = Piece(upperLevel, {0.3f, 4 + reach + 0.2f, 0}, upperDegrees);
        BodyOf(upper)->SetFreezeRotation(true);
        return {lower, upper};
    }

    // Runs until a piece of `level` exists; the frame that made it has run no step since.
    GameObject* WaitForMerge(int level) {
        // Counting first keeps pieces of this level that already lie in the field from passing as
        // the result. Call it before any frame in which the merge could happen, or the new piece
        // is counted as an old one and the wait ends in null after 300 frames.
        const size_t before = Shown(level).size();
        if (!RunUntil([&] { return Shown(level).size() > before; }, 300)) return nullptr;
        return Shown(level).back();
    }

    void ClearField() {
        // Covers the hidden leftovers of earlier merges as well as visible pieces. The frame that
        // follows lets the destruction take effect before a test counts again.
        for (auto& child : gm->blocks->children()) engine::Destroy(child.get());
        Frames(1);
    }
};

}  // namespace

TEST_F(GameplayMergeTest, SameLevelPiecesMergeIntoOneAtTheMidpointAndMeanAngle) {
    struct Case {
        int level;
        float a, b, expected;
    };
    // The mean is taken of angles normalized around zero, not of the raw ones. 170 and 190 become
    // 170 and -170, which average to 0 and not 180; 350 and 10 become -10 and 10, again 0; 330 and
    // 60 become -30 and 60, which give 15.
    const Case cases[] = {
        {3, 10, 30, 20}, {3, 170, 190, 0}, {0, 350, 10, 0}, {5, 90, 90, 90}, {2, 330, 60, 15},
    };
    for (const Case& c : cases) {
        ClearField();
        Pair pair = DropOnto(c.level, c.level, c.a, c.b);
        GameObject* merged = WaitForMerge(c.level + 1);
        ASSERT_NE(merged, nullptr) << "level " << c.level << " at " << c.a << " and " << c.b;
        EXPECT_EQ(Shown().size(), 1u);
        EXPECT_FALSE(pair.lower->activeSelf());
        EXPECT_FALSE(pair.upper->activeSelf());
        // The merged pair is hidden, not destroyed, so the places where the two met can still be
        // read here.
        const Vector3 p = pair.lower->transform().position(), q = pair.upper->transform().position();
        const Vector3 m = merged->transform().position();
        EXPECT_NEAR(m.x, (p.x + q.x) / 2, 1e-4);
        EXPECT_NEAR(m.y, (p.y + q.y) / 2, 1e-4);
        EXPECT_NEAR(game::Animal::NormalizeAngle(merged->transform().eulerZ()), c.expected, 1e-2)
            << c.a << " and " << c.b;
        EXPECT_TRUE(ColliderOf(merged)->enabled());
        EXPECT_EQ(LevelOf(merged), c.level + 1);
        EXPECT_FALSE(merged->GetComponent<game::Animal>()->isHardMode);
        EXPECT_NE(merged, pair.lower);
        EXPECT_NE(merged, pair.upper);
    }
}

// With equal heights neither piece is the lower one, so height alone cannot settle which of them
// handles the contact; still, one piece must come out, not two or none.
TEST_F(GameplayMergeTest, PiecesAtExactlyTheSameHeightMergeOnce) {
    GameObject* left = Piece(2, {-1.2f, 5, 0});
    GameObject* right = Piece(2, {1.2f, 5, 0});
    for (GameObject* p : {left, right}) {
        BodyOf(p)->SetGravityScale(0);
        BodyOf(p)->SetFreezeRotation(true);
    }
    // The pieces start 2.4 apart and approach at equal speed, so they meet around x = 0.
    BodyOf(left)->SetVelocity({4, 0});
    BodyOf(right)->SetVelocity({-4, 0});
    GameObject* merged = WaitForMerge(3);
    ASSERT_NE(merged, nullptr);
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    EXPECT_EQ(Shown().size(), 1u);
    // The handling piece's height is raised by at most 0.01 before averaging.
    const float y = left->transform().position().y;
    EXPECT_GE(merged->transform().position().y, y);
    // Raising one of the two heights by 0.01 lifts their mean by half of that, 0.005; the rest is
    // slack for float rounding.
    EXPECT_LE(merged->transform().position().y, y + 0.005f + 1e-5f);
    EXPECT_NEAR(merged->transform().position().x, 0, 1e-3);
}

TEST_F(GameplayMergeTest, DifferentLevelsDoNothing) {
    Pair pair = DropOnto(1, 2);
    // Ample time for the upper piece to fall its short way and stay in contact, so a wrong merge
    // would have happened by now.
    Frames(120);
    EXPECT_TRUE(pair.lower->activeSelf());
    EXPECT_TRUE(pair.upper->activeSelf());
    EXPECT_TRUE(ColliderOf(pair.lower)->enabled());
    EXPECT_TRUE(ColliderOf(pair.upper)->enabled());
    EXPECT_EQ(Shown().size(), 2u);
    EXPECT_GT(pair.upper->transform().position().y, pair.lower->transform().position().y);  // resting on it
    EXPECT_EQ(Played("merge"), 0);
}

TEST_F(GameplayMergeTest, FirstReachOfALevelLightsItsIconAndFace) {
    DropOnto(3, 3);
    ASSERT_NE(WaitForMerge(4), nullptr);
    EXPECT_EQ(gm->currentMaxLevel, 4);
    // The children of this object, of the teaser texts and the entries of faces are all indexed by
    // level: 4 has just been reached, 5 has not.
    auto* icon = gm->AbolutionBlocks->transform().GetChild(4)->gameObject()->GetComponent<engine::Image>();
    EXPECT_TRUE(icon->color == engine::Color(1, 1, 1, 1));
    auto* unreached =
        gm->AbolutionBlocks->transform().GetChild(5)->gameObject()->GetComponent<engine::Image>();
    EXPECT_TRUE(unreached->color == gm->AbolutionBlockDisableColor);
    EXPECT_FALSE(gm->AbolutionBlockTeaserTexts->transform().GetChild(4)->gameObject()->activeSelf());
    EXPECT_TRUE(gm->AbolutionBlockTeaserTexts->transform().GetChild(5)->gameObject()->activeSelf());
    auto* bowl = gm->watermelonBowl->GetComponent<game::WatermelonBowl>();
    auto* face =
        gm->watermelonBowl->transform().GetChild(1)->gameObject()->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(face->sprite, bowl->faces[4]);
    // The ordinary effect and sound: level 4 pays no hearts.
    EXPECT_EQ(Played("merge"), 1);
    EXPECT_EQ(Played("heartGainMerge"), 0);
    EXPECT_EQ(gm->life, 3);

    // A lower level made later changes none of it.
    ClearField();
    DropOnto(1, 1);
    ASSERT_NE(WaitForMerge(2), nullptr);
    EXPECT_EQ(gm->currentMaxLevel, 4);
    EXPECT_EQ(face->sprite, bowl->faces[4]);
}

TEST_F(GameplayMergeTest, HeartQuestPaysOncePerGame) {
    // Guards the premise of the sums below: three hearts at the start plus two make 5.
    ASSERT_EQ(gm->lifeGainData[5], 2);
    DropOnto(4, 4);
    ASSERT_NE(WaitForMerge(5), nullptr);
    EXPECT_TRUE(log.Contains("5브릭 만들기 퀘스트 완료!"));
    EXPECT_EQ(gm->life, 5);
    // The entry is set to zero once paid, which is how the second merge to level 5 finds nothing
    // to pay and plays the ordinary sound.
    EXPECT_EQ(gm->lifeGainData[5], 0);
    EXPECT_EQ(Played("heartGainMerge"), 1);
    EXPECT_EQ(Played("merge"), 0);
    EXPECT_TRUE(gm->questClearPopup->gameObject()->activeSelf());
    auto busy = [](GameObject* pool) {
        int n = 0;
        // An effect in a pool counts as in use while its renderer is enabled.
        for (auto& e : pool->children()) n += e->GetComponent<engine::SpriteRenderer>()->enabled() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(busy(gm->LifeGainEffectPool.get()), 1);
    EXPECT_EQ(busy(gm->FogEffectPool.get()), 0);

    ClearField();
    DropOnto(4, 4);
    ASSERT_NE(WaitForMerge(5), nullptr);
    EXPECT_EQ(gm->life, 5);
    // The records were not cleared between the merges, so the heart sound stays at one and the
    // ordinary one rises from zero to one.
    EXPECT_EQ(Played("heartGainMerge"), 1);
    EXPECT_EQ(Played("merge"), 1);

    // A new game pays again.
    gm->Init();
    gm->CancelInvoke("GenerateBlock");
    EXPECT_EQ(gm->lifeGainData[5], 2);
}

TEST_F(GameplayMergeTest, EveryMergeThatMakesTheTopLevelClearsLevelZeroAndCelebrates) {
    auto* reporter = game::SteamAchievement::instance.get();
    ASSERT_NE(reporter, nullptr);
    for (int round = 1; round <= 2; ++round) {
        ClearField();
        // Undoes what the previous round switched on, so the second round proves that the
        // celebration starts again and does not merely find it still running.
        gm->TrueEndTeaser->SetActive(false);
        for (auto& fx : gm->clearParticleEffects) fx->Stop(true);
        // Both queued pieces are forced to level zero, so the merge has to replace them.
        gm->nextBlockIndex = 0;
        gm->afterNextBlockIndex = 0;
        // Placed well to the side and without gravity, so it is hidden by the clearing of level
        // zero and not by a contact.
        GameObject* small = Piece(0, {5, -2, 0});
        BodyOf(small)->SetGravityScale(0);
        DropOnto(8, 8);
        ASSERT_NE(WaitForMerge(9), nullptr) << "round " << round;
        EXPECT_TRUE(gm->TrueEndTeaser->activeSelf());
        for (auto& fx : gm->clearParticleEffects) EXPECT_TRUE(fx->isPlaying());
        // Counts add up over the rounds, hence one play after the first and two after the second.
        EXPECT_EQ(Played("confetti"), round);
        EXPECT_FALSE(small->activeSelf());
        EXPECT_FALSE(ColliderOf(small)->enabled());
        EXPECT_NE(gm->nextBlockIndex, 0);
        EXPECT_NE(gm->afterNextBlockIndex, 0);
        EXPECT_TRUE(reporter->IsAchieved("REGAIN_ALL_EMOTIONS"));
    }
}

TEST_F(GameplayMergeTest, TwoTopLevelPiecesStartTheMissionInsteadOfMerging) {
    gm->TrueEndTeaser->SetActive(true);  // as the first top-level piece left it
    Pair pair = DropOnto(9, 9);
    // Two pieces of level 9 yield no piece of a next level, so WaitForMerge would not do here; the
    // hiding of the pair is the signal.
    ASSERT_TRUE(RunUntil([&] { return !pair.lower->activeSelf(); }, 300));
    EXPECT_FALSE(pair.upper->activeSelf());
    Frames(1);
    for (GameObject* shown : Shown())
        EXPECT_EQ(shown->GetComponent<game::Animal>(), nullptr) << shown->name();
    ASSERT_EQ(Shown().size(), 1u);  // the falling lid
    EXPECT_TRUE(gm->lidSensorParent->activeSelf());
    EXPECT_EQ(sound->asBGM->clip(), sound->trueEndBgm);
    EXPECT_FALSE(gm->IsInvoking("GenerateBlock"));
    // The lid's guide replaces the teaser.
    ASSERT_TRUE(gm->TrueEndGuidePopup);
    EXPECT_TRUE(gm->TrueEndGuidePopup->activeSelf());
    EXPECT_FALSE(gm->TrueEndTeaser->activeSelf());
}
