// Where the autoplay player aims and how it tilts the bowl, on the real scene's pieces.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PolygonCollider2D.h"
#include "game/bot/AutoPlayer.h"
#include "game/scene/MainScene.h"
#include "gameplay/Animal.h"
#include "gameplay/GameManager.h"
#include "game/GameStartup.h"

using game::bot::AutoPlayer;

namespace {

class BotAimTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::InstallSubsystems();
        game::StartFirstScene(*rt);
        gm = game::GameManager::instance.get();
        ASSERT_NE(gm, nullptr);
        held = Piece(0, 0, 10, false);
    }

    // A piece of `level` at (x, y); `inPlay` pieces have been dropped (collider on).
    game::Animal* Piece(int level, float x, float y, bool inPlay = true) {
        engine::GameObject* go = engine::Instantiate(*gm->TemplateOf(level), gm->blocks.get());
        go->transform().SetPosition({x, y, 0});
        go->GetComponent<engine::PolygonCollider2D>()->SetEnabled(inPlay);
        auto* animal = go->GetComponent<game::Animal>();
        animal->level = level;
        return animal;
    }

    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
    game::GameManager* gm = nullptr;
    game::Animal* held = nullptr;
};

TEST_F(BotAimTest, AnEmptyBowlIsAimedAtTheMiddle) {
    EXPECT_FLOAT_EQ(AutoPlayer::ChooseAim(*gm, *held), 0.0f);
}

TEST_F(BotAimTest, AnOpenPieceOfTheSameLevelIsTheAim) {
    Piece(2, -1.5f, -3.0f);
    Piece(0, 2.0f, -3.5f);
    EXPECT_FLOAT_EQ(AutoPlayer::ChooseAim(*gm, *held), 2.0f);
}

TEST_F(BotAimTest, ACoveredPieceOfTheSameLevelIsPassedOverForAnOpenOne) {
    Piece(0, 2.0f, -3.5f);
    Piece(3, 2.1f, -1.5f);  // lies on it
    Piece(0, -1.0f, -3.6f);
    EXPECT_FLOAT_EQ(AutoPlayer::ChooseAim(*gm, *held), -1.0f);
}

TEST_F(BotAimTest, WithoutAMatchThePileIsFilledWhereItIsLowest) {
    // A tall stack in the middle and on the right: the left is the low side.
    Piece(3, 0.0f, -3.0f);
    Piece(3, 0.0f, -0.5f);
    Piece(2, 2.0f, -3.0f);
    Piece(2, 2.0f, -1.2f);
    // Just clear of the middle stack, whose width follows the pieces' scale.
    EXPECT_LT(AutoPlayer::ChooseAim(*gm, *held), -0.5f);
}

TEST_F(BotAimTest, PiecesNotInPlayAreIgnored) {
    Piece(0, 2.0f, -3.5f, false);  // held or hidden-to-be
    Piece(0, -2.0f, -30.0f);       // falling out below the head
    EXPECT_FLOAT_EQ(AutoPlayer::ChooseAim(*gm, *held), 0.0f);
}

TEST_F(BotAimTest, TheBowlTurnsAgainstThePilesLean) {
    EXPECT_FLOAT_EQ(AutoPlayer::ChooseTilt(*gm), 0.0f);
    Piece(2, 1.0f, -3.0f);
    const float right = AutoPlayer::ChooseTilt(*gm);
    EXPECT_GT(right, 0.0f);  // anticlockwise: the right side rises
    EXPECT_LE(right, AutoPlayer::kMaxTilt);
    Piece(2, -1.0f, -3.0f);
    EXPECT_NEAR(AutoPlayer::ChooseTilt(*gm), 0.0f, 1e-4f);
}

TEST_F(BotAimTest, AFarLeanIsMetWithTheSteepestTiltOnly) {
    Piece(5, -3.5f, -3.0f);
    EXPECT_FLOAT_EQ(AutoPlayer::ChooseTilt(*gm), -AutoPlayer::kMaxTilt);
}

}  // namespace
