// The pad controller's physics-step rules and handlers, against a small play field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "gameplay/GameManager.h"
#include "input/game/PadController.h"
#include "tests/input/InputWorld.h"

namespace inputtest {
namespace {

using engine::GameObject;
using engine::Vector3;
using game::GameManager;
using game::PadController;

// Wraps an angle into -180 to 180, so 359 reads as -1. Checks near zero then work from both sides,
// and the sign tells the direction of the turn.
float Degrees(float eulerZ) {
    return std::remainder(eulerZ, 360.0f);
}

// The input world's constructor has already started the runtime, so these objects join a scene
// that is running. The pointers only refer to objects that live there.
struct PadTest : InputFixture {
    GameManager* gm = nullptr;
    PadController* pad = nullptr;
    GameObject* piece = nullptr;
    GameObject* bowl = nullptr;
    GameObject* gameover = nullptr;
    engine::Camera* cam = nullptr;
    std::map<std::string, Poster*> keys;

    // Builds a game in play with a controllable piece at height 10. Every reference the controller
    // and manager use is set before the first frame runs, since that frame is the first to update
    // them.
    PadTest() {
        GameObject* camObject = GameObject::Create("Main Camera");
        camObject->SetTag("MainCamera");
        camObject->transform().SetPosition({0, 0, -10});
        cam = camObject->AddComponent<engine::Camera>();
        cam->orthographicSize = 14;

        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        piece = GameObject::Create("Piece");
        piece->transform().SetPosition({0, 10, 0});
        bowl = GameObject::Create("Bowl");
        gameover = GameObject::Create("GameOver");
        gameover->SetActive(false);
        GameObject* pause = GameObject::Create("Pause");
        pause->SetActive(false);
        gm->watermelonBowl = bowl;
        gm->gameplayScreen = GameObject::Create("Field");
        gm->gameoverCanvas = gameover;
        gm->pauseCanvas = pause;
        gm->grabBlock = piece;
        gm->canControlGrabBlock = true;
        gm->state = GameManager::State::Playing;

        pad = GameObject::Create("PadController")->AddComponent<PadController>();
        pad->blockMoveDist = 0.5f;
        // The tests only ever show the second screen, so the controller has to look through the
        // whole list and not just at its first entry.
        pad->gameoverCanvases = {GameObject::Create("OtherGameOver"), gameover};
        pad->gameoverCanvases[0]->SetActive(false);
        for (const char* k : {"BlockMoveLR", "Drop", "Drag", "BlockL", "BlockR", "BowlL", "BowlR", "Flip",
                              "BowlRotLR", "ToggleEsc", "CloseEsc"})
            keys[k] = MakePoster(k);
        Frame();  // first frames of everything
    }

    // A posted button stays down until Lift, while a posted axis value moves things for one step
    // and has to be posted again. An unknown key throws from `at`.
    void Post(const std::string& key, InputValue v) {
        keys.at(key)->PostValue(InputState::Input, std::move(v));
    }
    void Lift(const std::string& key) { keys.at(key)->PostValue(InputState::Release, false); }
    // A post is applied at the end of its frame; the next frame's step and evaluation read it.
    void Press(const std::string& key) {
        Post(key, true);
        Frame(2);
    }
    // The release is applied at the end of the last frame and read in the first frame of a
    // following Press, before that press is applied. Two taps in a row therefore count as two
    // presses.
    void Tap(const std::string& key) {
        Press(key);
        Lift(key);
        Frame();
    }
    float X() const { return piece->transform().position().x; }
};

TEST_F(PadTest, OnlyTheSignOfTheMoveAxisCounts) {
    // With blockMoveDist at 0.5, inputs 0.01 and 1.0 both move the piece 0.5; x goes 0, 0.5, 0,
    // 0.5 and then stays.
    const std::pair<float, float> cases[] = {{0.01f, 0.5f}, {-0.01f, -0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f}};
    for (auto [value, moved] : cases) {
        float before = X();
        Post("BlockMoveLR", value);
        Frame(2);  // one step reads it
        EXPECT_FLOAT_EQ(X() - before, moved) << value;
        EXPECT_FLOAT_EQ(piece->transform().position().y, 10) << value;
    }
}

TEST_F(PadTest, HeldTurnsRunEveryStepAndBothDirectionsCallBoth) {
    Post("BowlL", true);
    // The first frame only applies the post; the other ten run one physics step each, giving ten
    // turns. The total must stay below 180 degrees or Degrees would wrap it.
    Frame(1 + 10);
    EXPECT_NEAR(Degrees(bowl->transform().eulerZ()), 10 * gm->bowlRotateWeight, 1e-3);
    Post("BowlR", true);
    // BowlR is applied at the end of the first of these frames, so that one still turns left
    // alone. The angle is sampled once both buttons count.
    Frame(2);
    // Both held: each step turns left and then right, which cancel out; a sound shows they ran.
    float held = Degrees(bowl->transform().eulerZ());
    gm->hasPlayedMelonRotSound = false;
    Frame(3);
    EXPECT_NEAR(Degrees(bowl->transform().eulerZ()), held, 1e-3);
    EXPECT_TRUE(gm->hasPlayedMelonRotSound);

    Post("BlockL", true);
    Post("BlockR", true);
    Frame(4);
    EXPECT_NEAR(Degrees(piece->transform().eulerZ()), 0, 1e-3);
    // An angle of zero would also fit a piece that never turned, so the sound's time is what shows
    // that the turns ran.
    EXPECT_GT(gm->lastPlayedTime_block, 0);
    Lift("BlockR");
    Frame(2);
    EXPECT_GT(Degrees(piece->transform().eulerZ()), 0);
}

TEST_F(PadTest, TheBowlTurnsWithoutAPieceButThePieceNeedsControl) {
    gm->grabBlock = nullptr;
    Post("BowlL", true);
    Post("BlockL", true);
    Frame(3);
    EXPECT_GT(Degrees(bowl->transform().eulerZ()), 0);
    EXPECT_NEAR(Degrees(piece->transform().eulerZ()), 0, 1e-6);
    gm->grabBlock = piece;
    gm->canControlGrabBlock = false;
    // Both buttons are still held from above, so only the missing control keeps the piece still
    // here.
    Frame(3);
    EXPECT_NEAR(Degrees(piece->transform().eulerZ()), 0, 1e-6);
}

TEST_F(PadTest, TheBowlAxisTurnsByItsSign) {
    Post("BowlRotLR", 0.2f);
    Frame(2);
    // A positive axis turns the bowl the opposite way to BowlL. The 0.2 gives one full turn
    // weight, and the -1.0 below takes exactly one back, ending at zero.
    EXPECT_NEAR(Degrees(bowl->transform().eulerZ()), -gm->bowlRotateWeight, 1e-4);
    Post("BowlRotLR", -1.0f);
    Frame(2);
    EXPECT_NEAR(Degrees(bowl->transform().eulerZ()), 0, 1e-4);
    Frame(3);  // no fresh value: no turn
    EXPECT_NEAR(Degrees(bowl->transform().eulerZ()), 0, 1e-4);
}

TEST_F(PadTest, StoppedPlayBlocksEverythingButRetry) {
    gm->state = GameManager::State::Stop;
    Post("BlockMoveLR", 1.0f);
    Post("BowlL", true);
    Frame(2);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_NEAR(Degrees(bowl->transform().eulerZ()), 0, 1e-6);
    Tap("Flip");
    EXPECT_GT(piece->transform().localScale().x, 0);
    Tap("Drop");  // no game-over screen shown: nothing
    EXPECT_EQ(gm->state, GameManager::State::Stop);
    EXPECT_EQ(gm->grabBlock.get(), piece);

    // Drop doubles as retry, but only while a game-over screen is showing; the same tap above did
    // nothing with the screen hidden.
    gameover->SetActive(true);
    Tap("Drop");
    EXPECT_EQ(gm->state, GameManager::State::Playing);  // a new game
    EXPECT_FALSE(gameover->activeSelf());
}

TEST_F(PadTest, DropAndFlipActOnTheControlledPiece) {
    Tap("Flip");
    EXPECT_LT(piece->transform().localScale().x, 0);
    // Without control the drop is refused and the piece stays held. Tap also releases the button,
    // so the next tap is a fresh press rather than a continued one.
    gm->canControlGrabBlock = false;
    Tap("Drop");
    EXPECT_EQ(gm->grabBlock.get(), piece);
    gm->canControlGrabBlock = true;
    Tap("Drop");
    EXPECT_EQ(gm->grabBlock.get(), nullptr);
    EXPECT_EQ(gm->lastDropBlock.get(), piece);
}

TEST_F(PadTest, AHeldButtonPerformsOnceAndAgainAfterRelease) {
    Post("Flip", true);
    for (int i = 0; i < 10; ++i) {
        Post("Flip", true);
        Frame();
    }
    // Frame 1 applies the press and frames 2 to 11 read it. A flip on each of those ten readings
    // would leave the scale positive, so a negative scale rules that out.
    Frame();
    EXPECT_LT(piece->transform().localScale().x, 0);  // once
    Lift("Flip");
    Frame(2);
    Press("Flip");
    EXPECT_GT(piece->transform().localScale().x, 0);  // again
}

// A handler subscribed twice would flip the piece and flip it straight back, so the counts are
// checked as well as the visible result.
TEST_F(PadTest, ReEnablingKeepsOneSubscriptionPerHandler) {
    for (int i = 0; i < 3; ++i) {
        pad->SetEnabled(false);
        pad->SetEnabled(true);
    }
    auto player = pad->_controls->Player();
    EXPECT_EQ(player.Flip()->performed.Count(), 1u);
    EXPECT_EQ(player.Drop()->performed.Count(), 1u);
    Tap("Flip");
    EXPECT_LT(piece->transform().localScale().x, 0);  // flipped once, not back again
    pad->SetEnabled(false);
    EXPECT_FALSE(player.Drop()->HasCallbacks());
    EXPECT_FALSE(player.enabled());
    Tap("Flip");
    EXPECT_LT(piece->transform().localScale().x, 0);
}

TEST_F(PadTest, DragPutsThePieceUnderThePointerAtHeightTen) {
    const float screenX = cam->WorldToScreenPoint({3, 0, 0}).x;
    for (float y : {0.0f, 500.0f}) {
        // Starting at height 7 shows that dragging sets the height to 10 instead of keeping it,
        // and the two pointer heights show that the pointer's y has no effect.
        piece->transform().SetPosition({0, 7, 0});
        Post("Drag", engine::Vector2(screenX, y));
        Frame(2);
        EXPECT_NEAR(piece->transform().position().x, 3, 1e-3) << y;
        EXPECT_FLOAT_EQ(piece->transform().position().y, 10) << y;
        EXPECT_FLOAT_EQ(piece->transform().position().z, 0) << y;
    }
    gm->canControlGrabBlock = false;
    Post("Drag", engine::Vector2(0, 0));
    Frame(2);
    EXPECT_NEAR(piece->transform().position().x, 3, 1e-3);
}

// The held piece's outline, left and right ends in world x.
std::pair<float, float> Across(GameObject* piece) {
    auto* outline = piece->GetComponent<engine::PolygonCollider2D>();
    // The ends start beyond any real coordinate, so the first point replaces both. TransformPoint
    // includes the piece's position, turn and flip, so the ends are those of the outline as it
    // stands in the world.
    float left = 1e9f, right = -1e9f;
    for (engine::Vector2 p : outline->GetPath(0)) {
        const float x = piece->transform().TransformPoint({p.x, p.y, 0}).x;
        left = std::min(left, x);
        right = std::max(right, x);
    }
    return {left, right};
}

TEST_F(PadTest, TheHeldPiecesWholeOutlineStaysInTheFieldHoweverItIsCarriedTurnedOrFlipped) {
    // An outline reaching further right than left, so turning and flipping move its ends.
    piece->AddComponent<engine::PolygonCollider2D>()->SetPath(0, {{-0.5f, -1}, {2, -1}, {2, 1}, {-0.5f, 1}});
    const float edge = cam->ViewportToWorldPoint({1, 0.5f, 0}).x;
    // The checks below use -edge as the left border, which holds only while the view is centred on
    // x = 0.
    ASSERT_NEAR(-edge, cam->ViewportToWorldPoint({0, 0.5f, 0}).x, 1e-4);
    // Unturned, the outline reaches 0.5 left and 2 right of the piece's position; flipping swaps
    // these. At 90 degrees it reaches 1 each way, and at 135 about 2.12 left and 1.06 right. A
    // limit on the position alone would fail these cases.
    for (float degrees : {0.0f, 90.0f, 135.0f})
        for (bool flipped : {false, true}) {
            SCOPED_TRACE(testing::Message() << degrees << (flipped ? " flipped" : ""));
            piece->transform().SetPosition({0, 10, 0});
            piece->transform().SetEulerZ(degrees);
            piece->transform().SetLocalScale({flipped ? -1.0f : 1.0f, 1, 1});
            // The mouse past either side of the screen.
            Post("Drag", engine::Vector2(2000, 300));
            Frame(2);
            EXPECT_NEAR(Across(piece).second, edge, 1e-3);
            Post("Drag", engine::Vector2(-500, 300));
            Frame(2);
            EXPECT_NEAR(Across(piece).first, -edge, 1e-3);
            // The keys (or the on-screen move buttons) held to the right.
            for (int i = 0; i < 40; ++i) {
                Post("BlockMoveLR", 1.0f);
                Frame();
            }
            EXPECT_NEAR(Across(piece).second, edge, 1e-3);
            EXPECT_FLOAT_EQ(piece->transform().position().y, 10);
        }
    // Turning and flipping against the edge push the piece back in.
    Post("BlockL", true);
    // The piece starts at the right edge, flipped and at 135 degrees. It is checked after every
    // frame because its reach changes as it turns, and a brief overshoot would not show at the
    // end.
    for (int i = 0; i < 60; ++i) {
        Frame();
        ASSERT_LE(Across(piece).second, edge + 1e-3) << i;
    }
    Lift("BlockL");
    Frame(2);
    Tap("Flip");
    EXPECT_LE(Across(piece).second, edge + 1e-3);
    EXPECT_GE(Across(piece).first, -edge - 1e-3);
}

// ToggleEsc opens and closes the pause screen, while CloseEsc can only close it. A visible
// game-over screen or a hidden play field each blocks opening; the two are tried one at a time so
// that neither hides the other's effect.
TEST_F(PadTest, PauseKeysFollowTheScreens) {
    Tap("ToggleEsc");
    EXPECT_TRUE(gm->pauseCanvas->activeSelf());
    EXPECT_EQ(gm->state, GameManager::State::Stop);
    Tap("ToggleEsc");
    EXPECT_FALSE(gm->pauseCanvas->activeSelf());
    Tap("CloseEsc");  // nothing to close
    EXPECT_FALSE(gm->pauseCanvas->activeSelf());
    EXPECT_EQ(gm->state, GameManager::State::Playing);

    Tap("ToggleEsc");
    Tap("CloseEsc");
    EXPECT_FALSE(gm->pauseCanvas->activeSelf());

    gameover->SetActive(true);
    Tap("ToggleEsc");
    EXPECT_FALSE(gm->pauseCanvas->activeSelf());
    gameover->SetActive(false);
    gm->gameplayScreen->SetActive(false);
    Tap("ToggleEsc");
    EXPECT_FALSE(gm->pauseCanvas->activeSelf());
}

}  // namespace
}  // namespace inputtest
