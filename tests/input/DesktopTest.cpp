// Keyboard, gamepad and mouse producers posting under the action names.
#include <gtest/gtest.h>

#include "engine/app/UiPointerBridge.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "input/controls/InputButton.h"
#include "input/controls/InputPositionPad.h"
#include "input/desktop/DesktopInput.h"
#include "input/game/HowToPlaySwitcher.h"
#include "tests/input/InputWorld.h"

namespace inputtest {
namespace {

using engine::GameObject;
using engine::Vector2;

// Feeds raw key, gamepad and mouse events straight into the producers of DesktopInput and checks
// what they post under the action names. Events are handed over between frames; Frame() then lets
// the producers post, and InputCtrl shows the result. Several devices and keys lead to the same
// action, so tests let go of one source before they try the next, or hold two on purpose to see
// how they combine. The mouse test adds a canvas to check who gets a press.
struct DesktopTest : InputFixture {
    // Taken from the run that the base fixture has already built, since a base is constructed
    // before the members of the derived struct.
    game::DesktopInput& desktop = rt->System<game::DesktopInput>();

    void Key(const std::string& name, bool down, bool repeat = false) {
        engine::KeyEvent e;
        e.key = name;
        e.down = down;
        e.repeat = repeat;
        desktop.keyboard().OnKeyEvent(e);
    }
    void Pad(engine::GamepadEventType type, const std::string& name, float value = 0, int device = 0) {
        // The event lists the device before the name, unlike the helper's parameters.
        desktop.gamepad().OnGamepadEvent({type, device, name, value});
    }
    void Mouse(engine::PointerPhase phase, Vector2 pos, int button = 0) {
        engine::PlatformPointerEvent e;
        // The mouse goes by -1 here, apart from the finger ids of the on-screen tests, which count
        // from 0.
        e.pointerId = -1;
        e.phase = phase;
        e.position = pos;
        e.button = button;
        desktop.mouse().OnPointerEvent(e);
    }
};

TEST_F(DesktopTest, KeysDriveTheirActions) {
    struct Case {
        const char* key;
        const char* action;
        float value;  // 0: a button
    };
    // Letter keys appear both as "a" and as "D", and either spelling has to be recognised. As 0
    // marks a button, a row of this table cannot describe an axis that expects 0.
    const Case cases[] = {
        {"Space", "Drop", 0},        {"Down", "Drop", 0},      {"Escape", "ToggleEsc", 0},
        {"P", "ToggleEsc", 0},       {"Q", "BlockL", 0},       {"E", "BlockR", 0},
        {"Z", "BowlL", 0},           {"C", "BowlR", 0},        {"F", "Flip", 0},
        {"Left", "BlockMoveLR", -1}, {"a", "BlockMoveLR", -1}, {"Right", "BlockMoveLR", 1},
        {"D", "BlockMoveLR", 1},
    };
    for (const Case& c : cases) {
        Key(c.key, true);
        Frame();
        if (c.value == 0) {
            EXPECT_TRUE(InputCtrl::GetButtonDown(c.action)) << c.key;
        } else {
            EXPECT_EQ(InputCtrl::GetValue<float>(c.action), c.value) << c.key;
            Frame();  // an axis posts on every frame it is held
            EXPECT_EQ(InputCtrl::GetValue<float>(c.action), c.value) << c.key;
        }
        // Space and Down share an action, as do other rows, so a key left down would keep the
        // action pressed and spoil the next row.
        Key(c.key, false);
        Frame();
        EXPECT_FALSE(InputCtrl::IsPressed(c.action)) << c.key;
        EXPECT_TRUE(InputCtrl::WasReleasedThisFrame(c.action)) << c.key;
    }
}

TEST_F(DesktopTest, HeldKeysPostOnceAndTwoKeysOfOneActionHoldIt) {
    Key("Space", true);
    Frame();
    // The repeat flag marks this as the same press going on, so it must not post again.
    Key("Space", true, true);  // auto-repeat
    Key("Down", true);
    Frame(3);
    EXPECT_TRUE(InputCtrl::IsPressed("Drop"));
    EXPECT_FALSE(InputCtrl::GetButton("Drop"));  // no fresh post while held
    // Down still holds the action. It ends with the last of its keys, not with the first one
    // lifted.
    Key("Space", false);
    Frame();
    EXPECT_TRUE(InputCtrl::IsPressed("Drop"));
    Key("Down", false);
    Frame();
    EXPECT_FALSE(InputCtrl::IsPressed("Drop"));
}

TEST_F(DesktopTest, ATapBetweenTwoFramesStillPresses) {
    Key("F", true);
    // Both events arrive before a frame runs. The press is posted in the first frame and the
    // release waits for the next, so readers get to see both.
    Key("F", false);
    Frame();
    EXPECT_TRUE(InputCtrl::GetButtonDown("Flip"));
    Frame();
    EXPECT_TRUE(InputCtrl::WasReleasedThisFrame("Flip"));
    Key("Left", true);
    Key("Left", false);
    Frame();
    EXPECT_EQ(InputCtrl::GetValue<float>("BlockMoveLR"), -1.0f);
}

TEST_F(DesktopTest, BothMoveDirectionsCancel) {
    Key("Left", true);
    // One arrow and one letter, to show that the sum -1 + 1 runs over the different keys of the
    // action.
    Key("D", true);
    Frame();
    EXPECT_EQ(InputCtrl::GetValue<float>("BlockMoveLR"), 0.0f);
}

TEST_F(DesktopTest, GamepadButtonsSticksAndTriggersDriveTheirActions) {
    using T = engine::GamepadEventType;
    struct Case {
        const char* name;
        const char* action;
    };
    for (const Case& c : {Case{"a", "Drop"}, Case{"x", "Flip"}, Case{"start", "ToggleEsc"},
                          Case{"leftshoulder", "BlockL"}, Case{"rightshoulder", "BlockR"}}) {
        Pad(T::ButtonDown, c.name, 1);
        Frame();
        EXPECT_TRUE(InputCtrl::GetButtonDown(c.action)) << c.name;
        Pad(T::ButtonUp, c.name, 0);
        Frame();
        EXPECT_FALSE(InputCtrl::IsPressed(c.action)) << c.name;
    }
    Pad(T::ButtonDown, "dpleft", 1);
    Frame();
    EXPECT_EQ(InputCtrl::GetValue<float>("BlockMoveLR"), -1.0f);
    Pad(T::ButtonUp, "dpleft", 0);
    // The pad's left button is let go in the same step, so a stick value that got through would be
    // the one thing left holding the action.
    Pad(T::Axis, "leftx", 0.2f);  // inside the dead zone
    Frame();
    EXPECT_FALSE(InputCtrl::IsPressed("BlockMoveLR"));
    Pad(T::Axis, "leftx", 0.8f);
    Frame();
    // Beyond the dead zone the value passes unscaled: 0.8 stays 0.8 and is not stretched to the
    // remaining range.
    EXPECT_FLOAT_EQ(InputCtrl::GetValue<float>("BlockMoveLR"), 0.8f);

    Pad(T::Axis, "righttrigger", 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(InputCtrl::GetValue<float>("BowlRotLR"), 1.0f);
    // The right trigger goes back to 0 first, so the reading below belongs to the left one alone,
    // which counts negative.
    Pad(T::Axis, "righttrigger", 0.0f);
    Pad(T::Axis, "lefttrigger", 0.5f);
    Frame();
    EXPECT_FLOAT_EQ(InputCtrl::GetValue<float>("BowlRotLR"), -0.5f);
    // A lost controller lets go of everything it held.
    Pad(T::ButtonDown, "a", 1);
    Frame();
    // At this point the a button, the left trigger at 0.5 and the stick at 0.8 are all still held,
    // one for each of the three checks below. No release events are sent for them.
    Pad(T::Disconnected, "");
    Frame();
    EXPECT_FALSE(InputCtrl::IsPressed("Drop"));
    EXPECT_FALSE(InputCtrl::IsPressed("BowlRotLR"));
    EXPECT_FALSE(InputCtrl::IsPressed("BlockMoveLR"));
}

TEST_F(DesktopTest, TheUsedDeviceChoosesTheHowToPlayPicture) {
    GameObject* keys = GameObject::Create("KeyTuto");
    GameObject* pad = GameObject::Create("PadTuto");
    pad->SetActive(false);
    auto* switcher = GameObject::Create("HowToPlay")->AddComponent<game::HowToPlaySwitcher>();
    switcher->KeyTuto = keys;
    switcher->PadTuto = pad;
    Frame();
    EXPECT_TRUE(keys->activeSelf());  // as the scene set it

    // A stick seldom rests at exactly 0, so small values must not flip the picture while someone
    // plays with the keyboard.
    Pad(engine::GamepadEventType::Axis, "leftx", 0.1f);  // a resting stick is no use
    Frame();
    EXPECT_TRUE(keys->activeSelf());
    Pad(engine::GamepadEventType::ButtonDown, "a", 1);
    Frame();
    EXPECT_TRUE(switcher->_isGamepadMode);
    EXPECT_FALSE(keys->activeSelf());
    EXPECT_TRUE(pad->activeSelf());

    Mouse(engine::PointerPhase::Down, {5, 5});
    Frame();
    EXPECT_FALSE(switcher->_isGamepadMode);
    EXPECT_TRUE(keys->activeSelf());
    EXPECT_FALSE(pad->activeSelf());

    // Back to the gamepad picture first; otherwise the key press below would find the keyboard
    // picture already showing and prove nothing.
    Pad(engine::GamepadEventType::ButtonDown, "x", 1);
    Frame();
    Key("Q", true);
    Frame();
    EXPECT_TRUE(keys->activeSelf());
}

// Counts what it hands on to the toolkit.
struct Sink : engine::PointerInput {
    engine::UiPointerBridge bridge;
    int events = 0;
    // The bridge has to receive the events too, or the button on the canvas would never learn of
    // the press that keeps the field from dragging.
    void OnPointerEvent(const engine::PlatformPointerEvent& e) override {
        ++events;
        bridge.OnPointerEvent(e);
    }
};

TEST_F(DesktopTest, TheMouseDragsOnTheFieldButNotOnAControl) {
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    GameObject* canvas = GameObject::Create("Canvas");
    engine::RectTransform::Of(canvas);
    canvas->AddComponent<engine::Canvas>();
    GameObject* button = GameObject::Create("Drop", canvas);
    auto* rect = engine::RectTransform::Of(button);
    rect->SetSizeDelta({100, 100});
    rect->SetAnchoredPosition({300, -200});  // around (700, 100) on the screen
    button->AddComponent<engine::Image>();
    button->AddComponent<game::InputButton>()->key = "Drop";
    Sink next;
    // The mouse producer passes its events on to the next receiver, which here stands where the
    // toolkit would be.
    desktop.mouse().SetNext(&next);
    Frame();

    Mouse(engine::PointerPhase::Down, {200, 400});
    Frame();
    EXPECT_EQ(InputCtrl::GetAxis2D("Drag"), Vector2(200, 400));
    Mouse(engine::PointerPhase::Move, {250, 380});
    Frame(2);
    EXPECT_EQ(InputCtrl::GetAxis2D("Drag"), Vector2(250, 380));
    Mouse(engine::PointerPhase::Up, {250, 380});
    Frame();
    EXPECT_EQ(Latest("Drag")->state, InputState::Release);

    Mouse(engine::PointerPhase::Down, {700, 100});
    Frame(2);
    // The latest post is still the release from the first drag, so the press on the button added
    // nothing to this action.
    EXPECT_EQ(Latest("Drag")->state, InputState::Release);  // the button took it
    EXPECT_TRUE(InputCtrl::IsPressed("Drop"));
    Mouse(engine::PointerPhase::Up, {700, 100});
    Frame();
    // Down, move and up on the field, then down and up on the button. The count includes the
    // presses that were not turned into a drag.
    EXPECT_EQ(next.events, 5);  // everything was handed on

    Mouse(engine::PointerPhase::Down, {100, 100}, 1);  // the right button does not drag
    Frame();
    EXPECT_EQ(Latest("Drag")->state, InputState::Release);
}

TEST_F(DesktopTest, AClickBetweenTwoFramesPostsItsPositionThenLetsGo) {
    Mouse(engine::PointerPhase::Down, {10, 20});
    Mouse(engine::PointerPhase::Up, {10, 20});
    // As with a key tap, the two events are spread over two frames: the position is posted first
    // and the release follows.
    Frame();
    EXPECT_EQ(InputCtrl::GetAxis2D("Drag"), Vector2(10, 20));
    Frame();
    EXPECT_TRUE(InputCtrl::WasReleasedThisFrame("Drag"));
}

}  // namespace
}  // namespace inputtest
