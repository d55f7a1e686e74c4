// The on-screen controls, driven through the event system.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"
#include "input/controls/AxisInput.h"
#include "input/controls/ButtonInput.h"
#include "input/controls/DirectInput.h"
#include "input/controls/EventSystemCtrl.h"
#include "input/controls/InputButton.h"
#include "input/controls/InputOneAxis.h"
#include "input/controls/InputPositionPad.h"
#include "input/controls/InputScrollWheel.h"
#include "input/controls/InputTouchPad.h"
#include "input/controls/InputTwoAxis.h"
#include "tests/input/InputWorld.h"

namespace inputtest {
namespace {

using engine::GameObject;
using engine::PointerEvent;
using engine::Vector2;

// Sets up an event system and a canvas, so that queued pointer events reach the controls the way
// real touches do. A test places a Target, attaches a control, queues events in screen coordinates
// and runs Frame(); the control then posts under its key, and the test reads that key back through
// InputCtrl or Latest(). Posts are applied at the end of a frame, so a reading taken before the
// next Frame() is still the old one. The directly fed inputs and the duplicate event system are
// tested without pointer events.
struct ControlsTest : InputFixture {
    GameObject* canvas = nullptr;

    ControlsTest() {
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = GameObject::Create("Canvas");
        engine::RectTransform::Of(canvas);
        canvas->AddComponent<engine::Canvas>();
    }

    // A 100 x 100 target centred `pos` from the screen's centre (400, 300).
    GameObject* Target(const std::string& name, Vector2 pos, GameObject* parent = nullptr) {
        // Controls that belong to an axis pass the axis object as parent, so switching that object
        // off and on takes its buttons along.
        GameObject* go = GameObject::Create(name, parent ? parent : canvas);
        auto* rect = engine::RectTransform::Of(go);
        rect->SetSizeDelta({100, 100});
        rect->SetAnchoredPosition(pos);
        go->AddComponent<engine::Image>();
        return go;
    }
    // Turns a place on the canvas into the pointer position that hits it: {100, 0} becomes (500,
    // 300). It holds for targets whose parent is centred on the screen.
    static Vector2 Screen(Vector2 pos) { return {400 + pos.x, 300 + pos.y}; }

    void Down(Vector2 p, int id = 0) { Queue(PointerEvent::Kind::Down, p, id); }
    void Move(Vector2 p, int id = 0) { Queue(PointerEvent::Kind::Move, p, id); }
    void Up(Vector2 p, int id = 0) { Queue(PointerEvent::Kind::Up, p, id); }
};

TEST_F(ControlsTest, AButtonStaysPressedUntilItsOwnFingerLifts) {
    auto* button = Target("Drop", {0, 0})->AddComponent<game::InputButton>();
    button->key = "Drop";
    Down(Screen({0, 0}), 0);
    Frame();  // delivered and posted at the next update, applied at this frame's end
    Frame();
    EXPECT_TRUE(InputCtrl::GetButtonDown("Drop"));
    // Ten units from the centre is still inside the 100 wide target, so the second finger really
    // lands on the button. Its lift must not count, because finger 0 pressed first.
    Down(Screen({10, 0}), 1);
    Up(Screen({10, 0}), 1);  // the second finger lifts
    Frame(3);
    EXPECT_TRUE(InputCtrl::IsPressed("Drop"));
    EXPECT_FALSE(InputCtrl::GetButton("Drop"));  // posted once, not every frame
    Up(Screen({0, 0}), 0);
    Frame();
    EXPECT_TRUE(InputCtrl::GetButtonUp("Drop") || InputCtrl::WasReleasedThisFrame("Drop"));
    EXPECT_FALSE(InputCtrl::IsPressed("Drop"));
}

TEST_F(ControlsTest, APressAndReleaseInOneFramePostsOnlyTheRelease) {
    auto* button = Target("Flip", {0, 0})->AddComponent<game::InputButton>();
    button->key = "Flip";
    Down(Screen({0, 0}));
    Up(Screen({0, 0}));
    Frame();
    ASSERT_NE(Latest("Flip"), nullptr);
    EXPECT_EQ(Latest("Flip")->state, InputState::Release);
    // No earlier post exists, so the press was dropped and not merely overtaken. A key tapped
    // between two frames behaves differently and does post its press.
    EXPECT_EQ(Previous("Flip"), nullptr);
}

TEST_F(ControlsTest, AButtonThatIsNotInteractablePostsNothing) {
    auto* button = Target("Off", {0, 0})->AddComponent<game::InputButton>();
    button->key = "Off";
    button->interactable = false;
    Down(Screen({0, 0}));
    Frame(2);
    Up(Screen({0, 0}));
    Frame(2);
    EXPECT_EQ(Latest("Off"), nullptr);
    button->interactable = true;
    engine::PointerEventData click;
    // Called directly, without a pointer going down first, so no lift will follow to end the
    // press.
    button->OnPointerClick(click);  // a press from a binding lasts until the release
    Frame(3);
    EXPECT_TRUE(InputCtrl::IsPressed("Off"));
}

TEST_F(ControlsTest, OneAxisPostsTheSumOfItsHeldButtonsEveryFrame) {
    GameObject* axisObject = GameObject::Create("Move", canvas);
    auto* left = Target("Left", {-100, 0}, axisObject)->AddComponent<game::ButtonInput>();
    auto* right = Target("Right", {100, 0}, axisObject)->AddComponent<game::ButtonInput>();
    axisObject->SetActive(false);  // set up before its creation hook
    auto* axis = axisObject->AddComponent<game::InputOneAxis>();
    // The key and the button list have to be in place before the object is switched on again,
    // because that is when the axis runs its creation hook.
    axis->key = "Move";
    axis->buttons = {{left, -1.0f}, {right, 1.0f}};
    axisObject->SetActive(true);
    struct Case {
        std::vector<Vector2> held;
        float posted;
    };
    const Case cases[] = {
        {{}, 0.0f}, {{{-100, 0}}, -1.0f}, {{{100, 0}}, 1.0f}, {{{-100, 0}, {100, 0}}, 0.0f}};
    for (const Case& c : cases) {
        int id = 0;
        // Every held button gets a finger of its own, numbered in list order. The release loop
        // below counts the same way, so each finger lifts where it went down.
        for (Vector2 p : c.held) Down(Screen(p), id++);
        Frame(3);
        EXPECT_EQ(InputCtrl::GetValue<float>("Move"), c.posted) << c.held.size();
        EXPECT_TRUE(InputCtrl::WasPressedThisFrame("Move"));  // zero included
        id = 0;
        for (Vector2 p : c.held) Up(Screen(p), id++);
        // Lets the releases through before the next case, whose sum would otherwise include
        // buttons still held from this one.
        Frame(2);
    }
}

TEST_F(ControlsTest, TwoAxisPostsTheNormalisedSum) {
    GameObject* axisObject = GameObject::Create("Pad", canvas);
    auto* up = Target("Up", {0, 100}, axisObject)->AddComponent<game::ButtonInput>();
    auto* right = Target("Right", {100, 0}, axisObject)->AddComponent<game::ButtonInput>();
    axisObject->SetActive(false);
    auto* axis = axisObject->AddComponent<game::InputTwoAxis>();
    // No key is set here, so the axis posts under its default, which the checks below read as
    // "Move"; the object's own name plays no part.
    axis->buttons = {{right, {1, 0}}, {up, {0, 1}}};
    axisObject->SetActive(true);
    Down(Screen({0, 100}), 0);
    Down(Screen({100, 0}), 1);
    Frame(3);
    // Both buttons sum to (1, 1), whose length is the root of 2, so normalising leaves about 0.707
    // on each axis.
    const float h = 1 / std::sqrt(2.0f);
    EXPECT_EQ(InputCtrl::GetAxis2D("Move"), Vector2(h, h));
    // Both fingers are still down. Hiding the axis object has to end the action by itself, without
    // waiting for a lift.
    axisObject->SetActive(false);
    Frame();
    EXPECT_TRUE(InputCtrl::WasReleasedThisFrame("Move"));
}

TEST_F(ControlsTest, TheScrollWheelPostsItsAxisAndScrollsItsPicture) {
    GameObject* go = Target("Wheel", {0, 0});
    auto* wheel = go->AddComponent<game::InputScrollWheel>();
    Down(Screen({0, 0}));
    Move(Screen({10, -100}));
    Frame();
    // A drag of -100 posts a fifth of its y; the 10 units sideways do not count.
    EXPECT_FLOAT_EQ(InputCtrl::GetValue<float>("ScrollWheel"), -20.0f);
    auto* image = go->GetComponent<engine::Image>();
    ASSERT_NE(image->material(), nullptr);
    EXPECT_EQ(image->material()->shader()->name(), "Hidden/InputScrollView");
    const engine::Vector4 scroll = image->material()->GetVector("_ScrollValue");
    // The picture moves against the sign of the posted value and by a damped step: dragging 100
    // down scrolls it by about 0.346.
    EXPECT_NEAR(scroll.y, 0.4f * (1 - std::exp(-2.0f)), 1e-5);
    EXPECT_FLOAT_EQ(scroll.x, 0);
    EXPECT_NEAR(wheel->currentValue.y, scroll.y, 1e-6);
    // Dragging back wraps around instead of going below 0.
    Move(Screen({10, 100}));
    Frame();
    EXPECT_FLOAT_EQ(InputCtrl::GetValue<float>("ScrollWheel"), 40.0f);
    // The drag of 200 back gives a step of about 0.393, so 0.346 - 0.393 is about -0.047, which
    // wraps to about 0.953.
    EXPECT_GT(wheel->currentValue.y, 0.9f);
}

TEST_F(ControlsTest, ShrinkBoundsEveryStep) {
    EXPECT_FLOAT_EQ(game::InputScrollWheel::Shrink(0), 0);
    // Near 0 the curve is almost a straight line of slope 0.4 / 50 = 1 / 125. The exact value for
    // 1 is about 0.00792, hence the wide tolerance.
    EXPECT_NEAR(game::InputScrollWheel::Shrink(1), 1.0f / 125, 1e-4);
    // The step approaches 0.4 however far the drag goes, so one event cannot scroll the picture by
    // a full turn. The small addition allows for float rounding.
    EXPECT_LT(game::InputScrollWheel::Shrink(1e6f), 0.4f + 1e-6f);
    EXPECT_FLOAT_EQ(game::InputScrollWheel::Shrink(-100), -game::InputScrollWheel::Shrink(100));
}

TEST_F(ControlsTest, TheTouchPadPostsMovementOnlyWhileTouched) {
    auto* padObject = Target("Touch", {0, 0});
    padObject->AddComponent<game::InputTouchPad>();
    Frame();
    EXPECT_EQ(padObject->GetComponent<engine::Image>()->color.a, 0.0f);  // invisible, still hit
    Down(Screen({0, 0}));
    Frame(2);
    // A finger resting on the pad still counts as input: a zero movement is posted on each of
    // these frames, which keeps the action pressed.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Latest("Rotate")->state, InputState::Input);
        EXPECT_EQ(InputCtrl::GetAxis2D("Rotate"), Vector2::zero());
        EXPECT_TRUE(InputCtrl::WasPressedThisFrame("Rotate"));
        Frame();
    }
    Move(Screen({30, 0}));
    Frame();
    // The pad posts a tenth of the movement, here 30 / 10.
    EXPECT_EQ(InputCtrl::GetAxis2D("Rotate"), Vector2(3, 0));
    Frame();
    EXPECT_EQ(InputCtrl::GetAxis2D("Rotate"), Vector2::zero());  // reset after each post
    Up(Screen({30, 0}));
    Frame();
    EXPECT_TRUE(InputCtrl::WasReleasedThisFrame("Rotate"));
}

TEST_F(ControlsTest, ThePositionPadPostsTheLastPositionUntilLifted) {
    Target("Field", {0, 0})->AddComponent<game::InputPositionPad>()->key = "Drag";
    Down(Screen({20, 10}));
    Frame(2);
    for (int i = 0; i < 3; ++i) {
        // The value is the screen position itself, (420, 310), not an offset from the pad or from
        // the first touch.
        EXPECT_EQ(InputCtrl::GetAxis2D("Drag"), Screen({20, 10}));
        Frame();
    }
    Up(Screen({20, 10}));
    Frame();
    EXPECT_EQ(Latest("Drag")->state, InputState::Release);
    EXPECT_EQ(InputCtrl::GetAxis2D("Drag"), Vector2::zero());
}

TEST_F(ControlsTest, FedInputsPostTheirProjections) {
    auto* direct = GameObject::Create("Up")->AddComponent<game::DirectInput>();
    direct->inputKey = "Up";
    // The direction is stored normalised, so its length of 5 does not scale later values.
    direct->SetDirect({0, 5});
    EXPECT_EQ(direct->Direct(), Vector2(0, 1));
    direct->Threshold = 0.5f;
    auto* axis = GameObject::Create("Horizontal")->AddComponent<game::AxisInput>();
    axis->inputKey = "Horizontal";
    axis->SetPositiveAxis({1, 0});
    axis->Threshold = 2;

    // Values are projected onto the stored direction and multiplied by Threshold, which acts as a
    // factor and not as a cut-off. Here direct gets -1, which is below 0 and posts 0, while axis
    // keeps its sign: -0.5 * 2 = -1.
    direct->UpdateValue({0, -1});
    axis->UpdateValue({-0.5f, 3});
    Frame();
    // Pushed the other way: still pressed, with the integer 0.
    ASSERT_NE(Latest("Up")->value.TryGet<int>(), nullptr);
    EXPECT_EQ(*Latest("Up")->value.TryGet<int>(), 0);
    EXPECT_TRUE(InputCtrl::IsPressed("Up"));
    EXPECT_EQ(InputCtrl::GetValue<float>("Up"), 0.0f);
    EXPECT_FLOAT_EQ(InputCtrl::GetValue<float>("Horizontal"), -1.0f);

    direct->UpdateValue({0, 0.8f});
    Frame();
    // The projection 0.8 times the factor 0.5.
    EXPECT_FLOAT_EQ(InputCtrl::GetValue<float>("Up"), 0.4f);

    direct->gameObject()->SetActive(false);  // releases with the integer 0
    Frame();
    EXPECT_EQ(Latest("Up")->state, InputState::Release);
    EXPECT_NE(Latest("Up")->value.TryGet<int>(), nullptr);
    direct->UpdateValue({0, 1});  // hidden: posts nothing
    Frame();
    EXPECT_EQ(Latest("Up")->state, InputState::Release);
    // An axis that was never set is zero, so it has no direction to project onto until
    // SetPositiveAxis is called.
    EXPECT_EQ(game::AxisInput().PositiveAxis(), Vector2::zero());
}

TEST(EventSystemCtrlTest, ALaterDuplicateEventSystemIsSwitchedOff) {
    InputWorld world([] {
        GameObject* es = GameObject::Create("EventSystem");
        es->AddComponent<engine::EventSystem>();
        es->AddComponent<game::EventSystemCtrl>();
    });
    world.rt->scenes().AddBuildScene("Second.scene", [](engine::Scene&) {
        GameObject* es = GameObject::Create("EventSystem2");
        es->AddComponent<engine::EventSystem>();
        es->AddComponent<game::EventSystemCtrl>();
    });
    // Additive loading keeps the first scene, so for a moment two event systems exist side by
    // side.
    world.rt->scenes().LoadScene("Second", engine::LoadSceneMode::Additive);
    world.Frame();
    auto systems = world.ui.eventSystems();
    ASSERT_EQ(systems.size(), 1u);
    EXPECT_EQ(systems[0]->gameObject()->name(), "EventSystem");
    EXPECT_FALSE(world.rt->scenes().GetSceneByName("Second")->roots()[0]->activeSelf());
}

}  // namespace
}  // namespace inputtest
