// The real main scene, played through its on-screen controls and a desktop keyboard.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/app/UiPointerBridge.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/scene/MainScene.h"
#include "gameplay/GameManager.h"
#include "input/desktop/DesktopInput.h"
#include "input/game/ControlLayout.h"
#include "input/game/HowToPlaySwitcher.h"
#include "tests/input/InputWorld.h"
#include "game/GameStartup.h"

namespace inputtest {
namespace {

using engine::GameObject;
using engine::Vector2;

// Searches depth first, the object itself before its children, and returns the first match, or
// null if there is none. Whether an object is active is not looked at, and the layout test relies
// on that to find the hidden controls.
GameObject* FindIn(GameObject* g, const std::string& name) {
    if (g->name() == name) return g;
    for (auto& c : g->children())
        if (GameObject* r = FindIn(c.get(), name)) return r;
    return nullptr;
}

// Each test plays in a runtime of its own, with the main screen put away and a piece already held.
// Input enters through Touch and Key and has an effect once frames are run. The log is a member,
// so it captures from before SetUp and includes whatever the start of the scene reports.
class MainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's
        // preferences. Within one process the tests run one after another, and TearDown deletes
        // the directory.
        dataDir_ = std::filesystem::temp_directory_path() / ("mb_input_" + std::to_string(::getpid()));
        engine::Preferences::SetDataDirectory(dataDir_);
        // Seeded before the scene starts, so that random draws made while it loads repeat from run
        // to run as well.
        engine::Random::InitState(99);
        // The fixed frame step makes the frame counts in these tests mean the same on a fast and a
        // slow machine: 30 frames are 0.6 seconds of game time.
        rt = std::make_unique<engine::Runtime>(engine::RuntimeOptions{.headlessFrameDelta = 0.02f});
        desktop = &rt->System<game::DesktopInput>();
        desktop->mouse().SetNext(&bridge_);
        game::InstallSubsystems();
        game::StartFirstScene(*rt);
        rt->RunFrames(1);
        gm = game::GameManager::instance.get();
        // A failed ASSERT leaves SetUp at once and GoogleTest then skips the test body but still
        // runs TearDown. This keeps the lines below from using a null manager.
        ASSERT_NE(gm, nullptr);
        gm->mainScreenCanvas->SetActive(false);
        gm->GameSet_firstStart_ByMode();
        gm->Init();
        // Time for the first piece to appear and become controllable. The two checks below make a
        // failed start show up here and not as a puzzling failure in a test.
        rt->RunFrames(30);
        ASSERT_TRUE(gm->grabBlock);
        ASSERT_TRUE(gm->canControlGrabBlock);
    }
    void TearDown() override {
        // The desktop mouse holds a raw pointer to bridge_, and members are destroyed in reverse
        // order, which would remove the bridge before the runtime. Resetting the runtime here ends
        // that use first, and also before its data directory is deleted.
        rt.reset();
        engine::Preferences::SetDataDirectory({});
        std::filesystem::remove_all(dataDir_);
    }

    GameObject* Find(const std::string& name) {
        for (engine::Scene* s : rt->scenes().AllScenes())
            for (auto& root : s->roots())
                if (GameObject* g = FindIn(root.get(), name)) return g;
        return nullptr;
    }
    // Refreshes the canvases before reading the position, so that a layout changed since the last
    // frame is taken into account. The object must not be null, as it is dereferenced unchecked.
    Vector2 ScreenOf(GameObject* go) {
        engine::UISystem::Current()->RefreshCanvases();
        return engine::RectTransformUtility::WorldToScreenPoint(nullptr, go->transform().position());
    }
    // Queues the event without handling it; the next frames do that. Down, Move and Up of one
    // finger must carry the same id.
    void Touch(engine::PointerEvent::Kind kind, Vector2 at, int id = 0) {
        engine::PointerEvent e;
        e.kind = kind;
        e.pointerId = id;
        e.position = at;
        engine::EventSystem::QueuePointer(e);
    }
    // Reports one edge of a key. The key counts as down until the matching call with false, so a
    // test has to send both.
    void Key(const std::string& name, bool down) {
        engine::KeyEvent e;
        e.key = name;
        e.down = down;
        desktop->keyboard().OnKeyEvent(e);
    }

    std::unique_ptr<engine::Runtime> rt;
    game::DesktopInput* desktop = nullptr;
    game::GameManager* gm = nullptr;
    engine::LogCapture log;

private:
    engine::UiPointerBridge bridge_;
    std::filesystem::path dataDir_;
};

TEST_F(MainSceneTest, ATouchOnTheDropControlDropsTheHeldPiece) {
    GameObject* piece = gm->grabBlock.get();
    GameObject* drop = Find("DropButton");
    ASSERT_NE(drop, nullptr);
    const Vector2 at = ScreenOf(drop);
    // Makes sure the control is the topmost hit at this point. If something covered it, the touch
    // would go there and the failure would look like a fault in the dropping.
    ASSERT_EQ(engine::EventSystem::current()->RaycastAll(at).front().gameObject.get(), drop);
    Touch(engine::PointerEvent::Kind::Down, at);
    rt->RunFrames(1);
    EXPECT_EQ(gm->grabBlock.get(), piece);  // posted, applied, then performed a frame later
    rt->RunFrames(2);
    Touch(engine::PointerEvent::Kind::Up, at);
    rt->RunFrames(1);
    EXPECT_EQ(gm->grabBlock.get(), nullptr);
    EXPECT_EQ(gm->lastDropBlock.get(), piece);
}

TEST_F(MainSceneTest, AFingerOnTheFieldCarriesThePiece) {
    engine::Camera* cam = engine::Camera::main();
    // The x comes from world position -4, so the piece can be checked against -4 afterwards. The y
    // is given for a screen 1920 high and scaled to the real one: at a height of 960 it becomes
    // 450.
    const Vector2 at{cam->WorldToScreenPoint({-4, 0, 0}).x,
                     900 * engine::UISystem::Current()->screenSize().y / 1920};
    Touch(engine::PointerEvent::Kind::Down, at);
    rt->RunFrames(3);
    EXPECT_NEAR(gm->grabBlock->transform().position().x, -4, 0.05);
    // The finger steers x alone; the piece keeps its height of 10.
    EXPECT_FLOAT_EQ(gm->grabBlock->transform().position().y, 10);
    Touch(engine::PointerEvent::Kind::Up, at);
    rt->RunFrames(2);
    // Unlike a touch on the drop control, lifting the finger from the field must leave the piece
    // held.
    EXPECT_TRUE(gm->grabBlock);
}

TEST_F(MainSceneTest, HoldingTheMoveControlMovesThePieceEveryStep) {
    const float x0 = gm->grabBlock->transform().position().x;
    const Vector2 at = ScreenOf(Find("MoveRight"));
    Touch(engine::PointerEvent::Kind::Down, at);
    rt->RunFrames(11);
    Touch(engine::PointerEvent::Kind::Up, at);
    rt->RunFrames(3);
    const float moved = gm->grabBlock->transform().position().x - x0;
    // Eleven frames at 0.15 per step would give 1.65. The limits of 1.2 and 1.95 leave room for
    // the frames a press needs to arrive and a release to take effect.
    EXPECT_GT(moved, 8 * 0.15f);
    EXPECT_LT(moved, 13 * 0.15f);
}

TEST_F(MainSceneTest, TheKeyboardPlaysTheGame) {
    const float x0 = gm->grabBlock->transform().position().x;
    Key("Left", true);
    rt->RunFrames(6);
    Key("Left", false);
    rt->RunFrames(2);
    // At 0.15 per step, more than 0.5 means at least four steps within the six frames the key was
    // down.
    EXPECT_LT(gm->grabBlock->transform().position().x, x0 - 0.5f);

    Key("P", true);
    rt->RunFrames(2);
    Key("P", false);
    EXPECT_TRUE(gm->pauseCanvas->activeSelf());
    rt->RunFrames(1);  // let go, or Esc would only go on holding the same action
    Key("Escape", true);
    rt->RunFrames(2);
    Key("Escape", false);
    EXPECT_FALSE(gm->pauseCanvas->activeSelf());

    // Remembered before the key goes down, because grabBlock no longer refers to this piece once
    // it is dropped.
    GameObject* piece = gm->grabBlock.get();
    Key("Space", true);
    rt->RunFrames(2);
    Key("Space", false);
    EXPECT_EQ(gm->lastDropBlock.get(), piece);
}

TEST_F(MainSceneTest, AGamepadSwitchesTheHowToPlayPicture) {
    auto* switcher = gm->gameIntroCanvas->GetComponent<game::HowToPlaySwitcher>();
    ASSERT_NE(switcher, nullptr);
    // Checked first, so that the change below can be put down to the gamepad event.
    ASSERT_TRUE(switcher->KeyTuto->activeSelf());
    desktop->gamepad().OnGamepadEvent({engine::GamepadEventType::ButtonDown, 0, "x", 1});
    rt->RunFrames(1);
    EXPECT_FALSE(switcher->KeyTuto->activeSelf());
    EXPECT_TRUE(switcher->PadTuto->activeSelf());
}

TEST_F(MainSceneTest, TheStickLayoutMovesThePieceAndHidingItLetsGo) {
    auto* layout = Find(game::ControlLayout::kObjectName)->GetComponent<game::ControlLayout>();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->Layout(), game::ControlLayout::Row);
    EXPECT_FALSE(Find("StickControls")->activeSelf());
    layout->SetLayout(game::ControlLayout::Stick);
    // Read without a frame in between: SetLayout stores the choice at once, 1 for Stick and 0 for
    // Row.
    EXPECT_EQ(engine::Preferences::GetInt("controlLayout"), 1);
    EXPECT_FALSE(Find("RowControls")->activeSelf());
    rt->RunFrames(1);

    const float x0 = gm->grabBlock->transform().position().x;
    const Vector2 at = ScreenOf(Find("Stick"));
    // Both events are queued before a frame runs, so the stick receives the press and the drag
    // together. Id 4 stands for a finger other than the default one.
    Touch(engine::PointerEvent::Kind::Down, at, 4);
    Touch(engine::PointerEvent::Kind::Move, at + Vector2(80, 30), 4);  // right, a little up
    rt->RunFrames(10);
    const float moved = gm->grabBlock->transform().position().x;
    EXPECT_GT(moved, x0 + 0.6f);
    const float bowl = gm->watermelonBowl->transform().eulerZ();
    // Switching layouts with the thumb still down releases the stick.
    layout->ToggleLayout();
    // No Up event is ever sent, so the stop must come from hiding the stick. The piece may drift
    // by less than three steps, 0.45, while the release goes through. The five frames after that
    // must not move it at all.
    rt->RunFrames(5);
    const float after = gm->grabBlock->transform().position().x;
    EXPECT_LT(after - moved, 3 * 0.15f);
    rt->RunFrames(5);
    EXPECT_FLOAT_EQ(gm->grabBlock->transform().position().x, after);
    EXPECT_FLOAT_EQ(gm->watermelonBowl->transform().eulerZ(), bowl);  // the stick never turns the bowl
    EXPECT_EQ(layout->Layout(), game::ControlLayout::Row);
    EXPECT_EQ(engine::Preferences::GetInt("controlLayout"), 0);
}

TEST_F(MainSceneTest, TheSceneHasOnePadControllerAndOneWorkingEventSystem) {
    // The log has been capturing since the fixture was built, so this covers loading the scene,
    // starting the game and the 30 frames of SetUp.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{});
    EXPECT_EQ(engine::UISystem::Current()->eventSystems().size(), 1u);
    EXPECT_NE(Find("PadController"), nullptr);
}

}  // namespace
}  // namespace inputtest
