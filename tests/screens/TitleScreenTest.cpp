// The title screens and the intro on the real main scene: starting by pointer and by key,
// the intro's hit, fall and first start, the skip button, and the gold look.
#include <cmath>

#include "ScreensWorld.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/scene/IntroClips.h"
#include "game/scene/SceneParts.h"
#include "input/desktop/DesktopInput.h"
#include "screens/GameStartButton.h"
#include "screens/GameStartButton_hardMode.h"
#include "screens/IntroSkip.h"

namespace screenstest {
namespace {

using engine::GameObject;
using engine::Vector3;

// Stored under "Gold" or "JackOLantern", this value turns on the special look. The comparison is
// exact: 723 leaves the title as it was.
constexpr int kGold = 724;

class TitleScreenTest : public ScreensWorld {
protected:
    // Looked up on each call, so the helpers below follow ToggleHardMode without being told.
    GameObject* Title() const {
        return gm->isHardMode ? gm->mainScreen_hardMode.get() : gm->mainScreen.get();
    }
    // Depends on the order of children in the scene, which both titles share: 1 is the title's
    // watermelon or pumpkin, 2 the start piece.
    GameObject* TitleChild(int i) const { return Title()->children()[size_t(i)].get(); }
    GameObject* StartPiece() const { return TitleChild(2); }
    engine::Animator* TitleAnimator() const { return Title()->GetComponent<engine::Animator>(); }

    // A press and release of the mouse at the screen point over a world point.
    void ClickWorld(Vector3 world, int pointerId = engine::PointerEvent::kMouseId) {
        // Uses the camera as it stands now, so a click made while the camera moves may miss the
        // point by the time it is handled.
        Vector3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        engine::PointerEvent e;
        e.pointerId = pointerId;
        e.position = {screen.x, screen.y};
        e.kind = engine::PointerEvent::Kind::Down;
        // Both events are only queued here; nothing reacts until the caller runs a frame.
        engine::EventSystem::QueuePointer(e);
        e.kind = engine::PointerEvent::Kind::Up;
        engine::EventSystem::QueuePointer(e);
    }
    void ClickStartPiece(int pointerId = engine::PointerEvent::kMouseId) {
        ClickWorld(StartPiece()->transform().position(), pointerId);
    }
    void ClickUi(GameObject* button) {
        // Corners 0 and 2 lie opposite each other, so their midpoint is the button's centre.
        // Unlike in ClickWorld, no camera conversion is made.
        auto corners = engine::RectTransform::Of(button)->GetWorldCorners();
        engine::PointerEvent e;
        e.position = {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        e.kind = engine::PointerEvent::Kind::Down;
        engine::EventSystem::QueuePointer(e);
        e.kind = engine::PointerEvent::Kind::Up;
        engine::EventSystem::QueuePointer(e);
    }
    // Both signs are needed: the title's buttons are gone and the title's animator plays the
    // intro. Once the game is running this is no longer a useful question, as the title is then
    // inactive.
    bool IntroStarted() const {
        return !gm->mainScreenCanvas->activeSelf() && TitleAnimator()->IsInState(game::kIntroState);
    }
    // Runs until the first held piece of the game, at most `seconds`.
    bool RunToFirstPiece(float seconds) {
        // RunUntil counts frames, so the time limit is divided by the frame length. The result is
        // false if no piece came in time.
        return RunUntil([&] { return gm->grabBlock.get() != nullptr; }, int(seconds / kFrame));
    }
    engine::SpriteRenderer* Renderer(GameObject* go) const {
        return go->GetComponent<engine::SpriteRenderer>();
    }
    GameObject* BowlChild(GameObject* bowl, int i) const { return bowl->children()[size_t(i)].get(); }
};

TEST_F(TitleScreenTest, AClickOnTheStartPiecePlaysTheIntroUpToTheFirstHeldPiece) {
    ClickStartPiece();
    Frames(2);
    ASSERT_TRUE(IntroStarted());
    auto* button = StartPiece()->GetComponent<game::GameStartButton>();
    EXPECT_FALSE(button->enabled());
    EXPECT_EQ(Played("drop"), 1);
    EXPECT_FALSE(sound->asBGM->isPlaying());
    // Taken two frames after the click, so the measured time is that much shorter than the
    // player's wait.
    const double clicked = rt->time();
    ASSERT_TRUE(RunToFirstPiece(5));
    const double toPiece = rt->time() - clicked;
    // Quick and alive: the first piece comes 2 to 4 s after the click.
    EXPECT_GE(toPiece, 2.0);
    EXPECT_LE(toPiece, 4.0);
    EXPECT_EQ(gm->state, game::GameManager::State::Playing);
    EXPECT_FALSE(Title()->activeSelf());
    EXPECT_TRUE(gm->gameplayScreen->activeSelf());
    EXPECT_TRUE(gm->gameIntroCanvas->activeSelf());
    EXPECT_FALSE(TitleChild(1)->activeSelf());  // the title watermelon fell
    // Exactly one of each: a zero means an animation event was lost, a two that it fired again.
    for (const char* clip : {"hitSound", "whoopSound", "smashSound", "scream"})
        EXPECT_EQ(Played(clip), 1) << clip;
    EXPECT_TRUE(sound->asBGM->isPlaying());
    engine::Camera* cam = engine::Camera::main();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 14);
    EXPECT_NEAR(cam->transform()->position().y, 0, 1e-4);
    EXPECT_NEAR(cam->transform()->position().z, -9.824783f, 1e-4);
    // This child is off until a first start in normal mode turns it on; the hard mode bowl keeps
    // its own off.
    EXPECT_TRUE(BowlChild(gm->watermelonBowl.get(), 5)->activeSelf());
    EXPECT_EQ(engine::Preferences::GetInt("skip"), 1);
}

TEST_F(TitleScreenTest, AClickOnAnotherColliderDoesNothing) {
    // The title watermelon has a collider of its own.
    ClickWorld(TitleChild(1)->transform().position());
    // And a click on nothing at all.
    ClickWorld(Title()->transform().position() + Vector3{-6, 10, 0});
    // Enough frames for both queued clicks to be handled before checking that nothing changed.
    Frames(3);
    EXPECT_TRUE(gm->mainScreenCanvas->activeSelf());
    EXPECT_TRUE(TitleAnimator()->IsInState("Idle"));
    EXPECT_TRUE(StartPiece()->GetComponent<game::GameStartButton>()->enabled());
    EXPECT_EQ(Played("drop"), 0);
}

TEST_F(TitleScreenTest, AClickOnAnObjectSharingTheStartPiecesNameStarts) {
    GameObject* twin = GameObject::Create("StartPiece");
    // Set apart from the start piece, so the click tests the name of the object hit and not its
    // place.
    twin->transform().SetPosition(Title()->transform().position() + Vector3{-5, -9, 0});
    twin->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
    // Lets the new collider enter the scene before it is clicked.
    Frames(2);
    ClickWorld(twin->transform().position());
    Frames(2);
    EXPECT_TRUE(IntroStarted());
}

TEST_F(TitleScreenTest, APressOnAnOverlaysControlOverTheStartPieceIsTheControls) {
    GameObject* canvas = game::scene::UiCanvas("Cover", 200);
    // The raycast target is what makes the panel take the press, half transparent or not.
    game::scene::UiPanel("Panel", canvas, {0, 0, 0, 0.5f})->raycastTarget = true;
    Frames(1);
    ClickStartPiece();
    Frames(2);
    EXPECT_FALSE(IntroStarted());
    // The same click works once the cover is hidden, which shows that the cover alone held it
    // back.
    canvas->SetActive(false);
    ClickStartPiece();
    Frames(2);
    EXPECT_TRUE(IntroStarted());
}

TEST_F(TitleScreenTest, ATouchStartsToo) {
    // Pointer id 0 stands for a finger here, in place of the mouse's own id.
    ClickStartPiece(0);
    Frames(2);
    EXPECT_TRUE(IntroStarted());
}

TEST_F(TitleScreenTest, SpaceEnterAndTheGamepadsAStartFromTheTitle) {
    for (const char* key : {"Space", "Return"}) {
        auto& keyboard = rt->System<game::DesktopInput>().keyboard();
        keyboard.OnKeyEvent({key, true});
        Frames(2);
        // Released before the next round, so that no key is still held when the title returns.
        keyboard.OnKeyEvent({key, false});
        EXPECT_TRUE(IntroStarted()) << key;
        ASSERT_TRUE(RunToFirstPiece(5));
        gm->GoToMainScreen();
        // The way back to the title takes time; a start asked for too early would meet the
        // transition.
        Frames(60);
        EXPECT_FALSE(IntroStarted());
    }
    auto& pad = rt->System<game::DesktopInput>().gamepad();
    pad.OnGamepadEvent({engine::GamepadEventType::ButtonDown, 0, "a", 1});
    Frames(2);
    EXPECT_TRUE(IntroStarted());
}

TEST_F(TitleScreenTest, ASecondClickDuringTheIntroDoesNothing) {
    ClickStartPiece();
    Frames(10);
    // Being in the intro state is not enough, as a restarted intro is in it too; only a state time
    // that keeps growing tells them apart.
    const float before = TitleAnimator()->stateTime();
    ClickStartPiece();
    Frames(1);
    EXPECT_TRUE(TitleAnimator()->IsInState(game::kIntroState));
    EXPECT_GT(TitleAnimator()->stateTime(), before);  // not started over
    EXPECT_EQ(Played("drop"), 1);
}

TEST_F(TitleScreenTest, TheSkipButtonStaysHiddenOnTheFirstLaunchAndShowsOnLaterStarts) {
    ClickStartPiece();
    Frames(2);
    EXPECT_FALSE(gm->skipBtn->activeSelf());
    ASSERT_TRUE(RunToFirstPiece(5));
    // Still hidden at the end, so the button did not appear partway through the first intro
    // either.
    EXPECT_FALSE(gm->skipBtn->activeSelf());
    gm->GoToMainScreen();
    Frames(60);
    // The second start in the same run already counts as a later one, without a relaunch.
    ClickStartPiece();
    Frames(2);
    EXPECT_TRUE(gm->skipBtn->activeSelf());
}

TEST_F(TitleScreenTest, TheHitEffectPopsAndReturnsToItsRestScaleHidden) {
    GameObject* vfx = StartPiece()->GetComponent<game::GameStartButton>()->hitVFX.get();
    ASSERT_NE(vfx, nullptr);
    EXPECT_FALSE(vfx->activeSelf());
    ClickStartPiece();
    ASSERT_TRUE(RunUntil([&] { return Played("hitSound") > 0; }, 100));
    EXPECT_TRUE(vfx->activeSelf());
    Frames(5);
    // The rest scale is 0.3, so anything above it shows the pop under way.
    EXPECT_GT(vfx->transform().localScale().x, 0.3f);
    Seconds(0.4f);
    EXPECT_FALSE(vfx->activeSelf());
    // Hidden alone would not do: a scale left over from the pop would make the next one begin at
    // the wrong size.
    EXPECT_FLOAT_EQ(vfx->transform().localScale().x, 0.3f);
    EXPECT_FLOAT_EQ(vfx->transform().localScale().z, 0.3f);
}

// What a first start leaves behind, to compare the full intro with a skipped one.
struct StartState {
    // The snapshot fills these fields by position, and swapped bools would still compile, so keep
    // both lists in the same order.
    bool title, melon, field, intro, overlay, juice, skipBtn, music;
    float cameraY, cameraSize, bowlAngle;
    int skip;
    game::GameManager::State state;
    // Compares the floats exactly, so a skip has to land on the very same camera height, size and
    // bowl angle, not near them.
    bool operator==(const StartState&) const = default;
};

TEST_F(TitleScreenTest, SkippingEndsTheIntroInTheStateTheWholeIntroLeaves) {
    auto snapshot = [&] {
        return StartState{Title()->activeSelf(),
                          TitleChild(1)->activeSelf(),
                          gm->gameplayScreen->activeSelf(),
                          gm->gameIntroCanvas->activeSelf(),
                          gm->gameplayCanvas->activeSelf(),
                          BowlChild(gm->watermelonBowl.get(), 5)->activeSelf(),
                          gm->skipBtn->activeSelf(),
                          sound->asBGM->isPlaying(),
                          engine::Camera::main()->transform()->position().y,
                          engine::Camera::main()->orthographicSize,
                          gm->watermelonBowl->transform().eulerZ(),
                          engine::Preferences::GetInt("skip"),
                          gm->state};
    };
    ClickStartPiece();
    ASSERT_TRUE(RunToFirstPiece(5));
    // The skip button is hidden in this state, since the first launch does not show it. A skipped
    // intro must therefore also hide the button that was just pressed.
    const StartState whole = snapshot();
    EXPECT_EQ(Played("scream"), 1);

    // Three points along the intro, all before the earliest first piece at 2 s, so that each skip
    // leaves a different set of events still to run.
    for (float at : {0.1f, 0.6f, 1.5f}) {
        // Clears the sounds of the round before, so the count of one below belongs to this round.
        audio->ClearRecords();
        gm->GoToMainScreen();
        Frames(60);
        ClickStartPiece();
        Seconds(at);
        ASSERT_TRUE(gm->skipBtn->activeSelf()) << at;
        ClickUi(gm->skipBtn.get());
        Frames(2);
        EXPECT_EQ(snapshot(), whole) << "skipped at " << at;
        // The events still ahead ran: the scream of the landing among them.
        EXPECT_EQ(Played("scream"), 1) << at;
        // One second is allowed here against five for the whole intro, as a skip should leave no
        // long wait.
        ASSERT_TRUE(RunToFirstPiece(1)) << at;
        EXPECT_EQ(gm->grabBlock->GetComponent<game::Animal>()->level, 0);
    }
}

TEST_F(TitleScreenTest, SkipWithoutAnIntroPlayingDoesNothing) {
    // The return value tells the caller that there was nothing to skip.
    EXPECT_FALSE(game::SkipIntro());
    EXPECT_TRUE(Title()->activeSelf());
    // Stop is the state on the title as well, so a skip that started a game would show here.
    EXPECT_EQ(gm->state, game::GameManager::State::Stop);
}

TEST_F(TitleScreenTest, TheHardModeIntroStartsItsGameAndTheNextVisitCanStartAgain) {
    gm->ToggleHardMode(true);
    Frames(2);
    ClickStartPiece();
    Frames(2);
    EXPECT_TRUE(IntroStarted());
    auto* rig = engine::Camera::main()->gameObject()->parent()->GetComponent<engine::Animator>();
    EXPECT_FALSE(rig->IsInState("intro"));  // no camera move in hard mode
    EXPECT_EQ(Played("drop"), 0);
    ASSERT_TRUE(RunToFirstPiece(5));
    for (const char* clip : {"whoopSound", "smashSound", "scream"}) EXPECT_EQ(Played(clip), 1) << clip;
    EXPECT_TRUE(gm->isHardMode);
    EXPECT_EQ(gm->grabBlock->GetComponent<game::Animal>()->isHardMode, true);
    // Back on the title the hard start piece stands where it began and starts again.
    gm->GoToMainScreen();
    Frames(60);
    EXPECT_NEAR(StartPiece()->transform().localPosition().x, game::intro::kStartPiecePosition.x, 1e-4);
    EXPECT_NEAR(StartPiece()->transform().localPosition().y, game::intro::kStartPiecePosition.y, 1e-4);
    EXPECT_TRUE(StartPiece()->GetComponent<game::GameStartButton_hardMode>()->enabled());
    ClickStartPiece();
    Frames(2);
    EXPECT_TRUE(IntroStarted());
}

TEST_F(TitleScreenTest, TheHardModeFirstStartLeavesTheSixthChildAndTheGoldLookAlone) {
    // Both values are set, so a gold look applied by mistake would change the sprite compared
    // below.
    engine::Preferences::SetInt("Gold", kGold);
    engine::Preferences::SetInt("JackOLantern", kGold);
    gm->ToggleHardMode(true);
    Frames(2);
    GameObject* hardBowl = gm->watermelonBowl_hardMode.get();
    auto head = Renderer(BowlChild(hardBowl, 0))->sprite;
    // Called directly, without the intro, so only the first start's own effects are seen.
    gm->GameSet_firstStart_ByMode();
    EXPECT_FALSE(BowlChild(hardBowl, 5)->activeSelf());
    EXPECT_EQ(Renderer(BowlChild(hardBowl, 0))->sprite, head);
    EXPECT_FALSE(BowlChild(gm->watermelonBowl_normalMode.get(), 5)->activeSelf());
    // The launch is still recorded as done, in the same key normal mode uses.
    EXPECT_EQ(engine::Preferences::GetInt("skip"), 1);
    EXPECT_FALSE(gm->skipBtn->activeSelf());
}

TEST_F(TitleScreenTest, AFixedHeadShowsGoldOnTheTitleAndOnTheNextFirstStartWithoutRelaunch) {
    GameObject* titleSprite = TitleChild(1)->children()[0].get();
    GameObject* fieldHead = BowlChild(gm->watermelonBowl_normalMode.get(), 0);
    // Kept from before any start, as the reference for the unchanged look.
    const auto green = Renderer(fieldHead)->sprite;
    StartGame();
    // A first start with nothing stored must leave the head as it was; otherwise the later change
    // would prove little.
    EXPECT_EQ(Renderer(fieldHead)->sprite, green);
    // What fixing the head stores.
    engine::Preferences::SetInt("Gold", kGold);
    gm->GoToMainScreen();
    Frames(2);
    auto gold = Renderer(titleSprite)->sprite;
    EXPECT_NE(gold, green);
    EXPECT_NE(gold->name.find("gold"), std::string::npos) << gold->name;
    ClickStartPiece();
    ASSERT_TRUE(RunToFirstPiece(5));
    // The very sprite seen on the title, so the two places cannot show different gold looks.
    EXPECT_EQ(Renderer(fieldHead)->sprite, gold);
}

TEST_F(TitleScreenTest, AnyOtherStoredValueKeepsTheTitleWatermelonGreen) {
    GameObject* titleSprite = TitleChild(1)->children()[0].get();
    const auto green = Renderer(titleSprite)->sprite;
    engine::Preferences::SetInt("Gold", 723);
    // Switching the mode there and back makes the title choose its look again, now with the stored
    // 723.
    gm->ToggleHardMode(true);
    gm->ToggleHardMode(false);
    Frames(2);
    EXPECT_EQ(Renderer(titleSprite)->sprite, green);
}

TEST_F(TitleScreenTest, AFixedHardModeHeadTurnsTheTitlePumpkinIntoAJackOLantern) {
    gm->ToggleHardMode(true);
    Frames(2);
    auto* pumpkin = TitleChild(1)->children()[0]->GetComponent<engine::Animator>();
    EXPECT_NE(pumpkin->runtimeAnimatorController()->name, "MainScreen_hardMode_JackO");
    engine::Preferences::SetInt("JackOLantern", kGold);
    // A value stored while the title is showing takes effect on the next visit to it, so the mode
    // is left and entered again.
    gm->ToggleHardMode(false);
    gm->ToggleHardMode(true);
    Frames(2);
    EXPECT_EQ(pumpkin->runtimeAnimatorController()->name, "MainScreen_hardMode_JackO");
    // The lantern is a child of the pumpkin and has to be switched on along with the new
    // controller.
    GameObject* jack = TitleChild(1)->children()[0]->children()[0].get();
    EXPECT_TRUE(jack->activeSelf());
}

}  // namespace
}  // namespace screenstest
