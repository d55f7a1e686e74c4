// The on-screen joysticks, driven through the event system on an 800 x 600 screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "input/controls/InputJoystick.h"
#include "input/controls/InputJoystickFourDirect.h"
#include "input/controls/InputJoystickTwoAxis.h"
#include "tests/input/InputWorld.h"

namespace inputtest {
namespace {

using engine::GameObject;
using engine::PointerEvent;
using engine::Vector2;
using game::AxisOptions;

// Drives the on-screen joysticks with queued pointer events and checks what they record under
// their keys and where the handle ends up. The fixture sets up an event system and a canvas, and
// Make hangs a joystick under them. Most tests then run one frame so that the joystick takes its
// settings, press and drag with Push, end with Lift, and read the outcome through Posted, Latest
// or InputCtrl. Each of those helpers runs a frame, because a queued event has no effect until the
// next event-system update. A 200-unit background gives a radius of 100, so at scale 1 an offset
// of 50 pixels reads as 0.5.
constexpr Vector2 kCentre{400, 300};

// The InputWorld base is constructed before this part, so the runtime has already started and the
// objects created here join a running scene.
struct JoystickTest : InputFixture {
    GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;

    // Without the event system no queued pointer event would reach a joystick, and without the
    // canvas a joystick logs an error on its first frame.
    JoystickTest() {
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvasObject = GameObject::Create("Canvas");
        engine::RectTransform::Of(canvasObject);
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }

    // A joystick of type T in the middle of the screen: its own 240 x 240 rectangle takes
    // the touches, the background (`size`, canvas units) holds a 40 x 40 handle.
    template <class T>
    T* Make(Vector2 size = {200, 200}, GameObject* parent = nullptr) {
        // With no parent given the joystick hangs straight from the canvas, at its centre. A test
        // that needs it elsewhere passes a positioned parent.
        GameObject* go = GameObject::Create("Stick", parent ? parent : canvasObject);
        engine::RectTransform::Of(go)->SetSizeDelta({240, 240});
        go->AddComponent<engine::Image>();
        GameObject* bg = GameObject::Create("Background", go);
        engine::RectTransform::Of(bg)->SetSizeDelta(size);
        GameObject* knob = GameObject::Create("Handle", bg);
        engine::RectTransform::Of(knob)->SetSizeDelta({40, 40});
        knob->transform().SetLocalPosition({30, 30, 0});  // re-centred on the first frame
        T* stick = go->AddComponent<T>();
        // These are set after AddComponent but before a frame has run, so the first frame finds
        // both rectangles in place when it centres the handle.
        stick->background = engine::RectTransform::Of(bg);
        stick->handle = engine::RectTransform::Of(knob);
        return stick;
    }
    // The handle's offset from its anchor in canvas units, which is zero when the joystick is at
    // rest.
    static Vector2 HandleAt(const game::JoystickGeometry& g) { return g.handle->anchoredPosition(); }

    // A finger pressed at the centre and dragged to `offset` pixels from it.
    void Push(Vector2 offset, int id = 0) {
        // The press lands on the centre, inside the touch rectangle that reaches 120 units each
        // way. The drag may therefore go far outside it, as with {300, 400}, and still belong to
        // this joystick. Both events are handled in the one frame that follows.
        Queue(PointerEvent::Kind::Down, kCentre, id);
        if (offset != Vector2::zero()) Queue(PointerEvent::Kind::Move, kCentre + offset, id);
        Frame();
    }
    // The id must match the one given to Push, since the pointer id is what ties the release to
    // the finger that is down.
    void Lift(Vector2 offset = {}, int id = 0) {
        Queue(PointerEvent::Kind::Up, kCentre + offset, id);
        Frame();
    }
    static Vector2 Posted(const std::string& key) {
        const auto* d = Latest(key);
        const Vector2* v = d ? d->value.TryGet<Vector2>() : nullptr;
        // A missing record, or one whose value is not a Vector2, gives (-99, -99). No deflection
        // can reach that, so a comparison fails instead of reading through null.
        return v ? *v : Vector2(-99, -99);
    }
};

// One row of the deflection table: the settings, the finger's offset, and the value expected under
// the joystick's key.
struct DeflectionCase {
    const char* name;
    AxisOptions axis;
    float deadZone;
    float handleRange;
    Vector2 finger;  // pixels from the centre
    Vector2 posted;
};

// The rows share one joystick, so each must leave it at rest for the next. The order of the
// calculation shows in the numbers: divide by the radius, drop the unused axis, apply the dead
// zone, then cut the length to 1. A finger at {300, 400} gives (3, 4), length 5, and posts (0.6,
// 0.8). With the horizontal axis, {-250, 80} posts exactly -1; cutting the length before dropping
// the axis would give about -0.95.
TEST_F(JoystickTest, DeflectionInsideOnAndBeyondTheRangeWithDeadZoneAndAxis) {
    const float r = 1 / std::sqrt(2.0f);
    // A dead zone of 0.2 covers 20 pixels, its edge included: 20 posts zero, while 25 posts 0.25,
    // not rescaled to start from zero. It is compared after the axis is chosen, so {15, 90} on the
    // horizontal axis is only 0.15 and posts zero although the finger is far out.
    const DeflectionCase cases[] = {
        {"centre", AxisOptions::Both, 0, 1, {0, 0}, {0, 0}},
        {"inside", AxisOptions::Both, 0, 1, {50, -30}, {0.5f, -0.3f}},
        {"on the rim", AxisOptions::Both, 0, 1, {0, 100}, {0, 1}},
        {"beyond the rim", AxisOptions::Both, 0, 1, {300, 400}, {0.6f, 0.8f}},
        {"beyond, diagonal", AxisOptions::Both, 0, 1, {-500, -500}, {-r, -r}},
        {"inside the dead zone", AxisOptions::Both, 0.2f, 1, {-15, 0}, {0, 0}},
        {"on the dead zone", AxisOptions::Both, 0.2f, 1, {-20, 0}, {0, 0}},
        {"past the dead zone", AxisOptions::Both, 0.2f, 1, {0, -25}, {0, -0.25f}},
        {"negative dead zone", AxisOptions::Both, -0.2f, 1, {15, 0}, {0, 0}},
        {"half handle range", AxisOptions::Both, 0, 0.5f, {60, 80}, {0.6f, 0.8f}},
        {"horizontal, vertical drag", AxisOptions::Horizontal, 0, 1, {0, 80}, {0, 0}},
        {"horizontal, diagonal", AxisOptions::Horizontal, 0, 1, {30, 80}, {0.3f, 0}},
        {"horizontal, beyond", AxisOptions::Horizontal, 0, 1, {-250, 80}, {-1, 0}},
        {"horizontal, dead zone after the axis", AxisOptions::Horizontal, 0.2f, 1, {15, 90}, {0, 0}},
        {"vertical, diagonal", AxisOptions::Vertical, 0, 1, {30, 50}, {0, 0.5f}},
        {"vertical, beyond", AxisOptions::Vertical, 0, 1, {30, -150}, {0, -1}},
    };
    auto* stick = Make<game::InputJoystick>();
    stick->key = "Stick";
    Frame();  // first frame: settings taken, handle centred
    EXPECT_EQ(HandleAt(*stick), Vector2::zero());
    for (const DeflectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // These fields are read while the finger moves, so a changed value works at once. Only the
        // negative dead zone needs Start to run again.
        stick->axisOptions = c.axis;
        stick->deadZone = c.deadZone;
        stick->handleRange = c.handleRange;
        if (c.deadZone < 0) {
            stick->Start();  // a negative value counts as its absolute value
            EXPECT_FLOAT_EQ(stick->DeadZone(), 0.2f);
        }
        // The press and the drag are both handled in this one frame, so the record checked below
        // already holds the dragged position.
        Push(c.finger);
        EXPECT_EQ(Latest("Stick")->state, InputState::Input);
        EXPECT_NEAR(Posted("Stick").x, c.posted.x, 1e-5);
        EXPECT_NEAR(Posted("Stick").y, c.posted.y, 1e-5);
        // The handle travels `handleRange` radii of 100 units.
        EXPECT_NEAR(HandleAt(*stick).x, c.posted.x * 100 * std::fabs(c.handleRange), 1e-3);
        // The handle range scales the handle's travel but not the posted value: with a range of
        // 0.5, a finger at {60, 80} posts (0.6, 0.8) while the handle stops at (30, 40).
        EXPECT_NEAR(HandleAt(*stick).y, c.posted.y * 100 * std::fabs(c.handleRange), 1e-3);
        // Lifting posts a zero vector in the Release state, puts the handle back in the centre and
        // clears processing, so the next row starts from rest.
        Lift(c.finger);
        EXPECT_EQ(Latest("Stick")->state, InputState::Release);
        EXPECT_EQ(Posted("Stick"), Vector2::zero());
        EXPECT_EQ(HandleAt(*stick), Vector2::zero());
        EXPECT_FALSE(stick->processing);
    }
}

// A background of 200 by 100 has radii of 100 and 50, so {50, 25} reads as (0.5, 0.5), and the
// handle goes back through the same radii to (50, 25). Dividing both axes by one radius would give
// unequal readings.
TEST_F(JoystickTest, ANonSquareBackgroundMeasuresEachAxisInItsOwnRadius) {
    auto* stick = Make<game::InputJoystick>({200, 100});
    Frame();
    Push({50, 25});
    EXPECT_NEAR(Posted("Move").x, 0.5f, 1e-5);
    EXPECT_NEAR(Posted("Move").y, 0.5f, 1e-5);
    EXPECT_NEAR(HandleAt(*stick).x, 50, 1e-3);
    EXPECT_NEAR(HandleAt(*stick).y, 25, 1e-3);
}

TEST_F(JoystickTest, AHeldFingerKeepsPostingAndThePostIsTheRawDeflection) {
    auto* stick = Make<game::InputJoystick>();
    // Snapping is switched on to show that it changes what Direction returns and leaves the posted
    // value alone.
    stick->snapX = stick->snapY = true;
    Frame();
    // The raw deflection (2, 2) is cut to length 1, which leaves about 0.707 on each axis.
    Push({200, 200});  // full deflection, 45 degrees up-right
    const float r = 1 / std::sqrt(2.0f);
    // No pointer event is queued in this loop. The key counts as pressed in each frame only
    // because the held joystick posts again every frame.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(InputCtrl::WasPressedThisFrame("Move")) << i;
        EXPECT_NEAR(InputCtrl::GetAxis2D("Move").x, r, 1e-5);
        EXPECT_NEAR(InputCtrl::GetAxis2D("Move").y, r, 1e-5);
        Frame();
    }
    // At 45 degrees both axes snap to a full 1, although the post stayed at 0.707 each.
    EXPECT_EQ(stick->Direction(), Vector2(1, 1));
}

// With both axes in use, the angle decides which axes survive: near the vertical x becomes 0, near
// the horizontal y becomes 0, and on the diagonals both become 1 or -1. With a single axis only
// the sign matters, so 0.05 already reads as 1.
TEST_F(JoystickTest, SnappedReadingsFollowTheAngleFromStraightUp) {
    struct Case {
        AxisOptions axis;
        Vector2 input;
        Vector2 direction;
    };
    const Case cases[] = {
        {AxisOptions::Both, {0, 0}, {0, 0}},
        {AxisOptions::Both, {0.2f, 0.9f}, {0, 1}},      // 12.5 degrees from up
        {AxisOptions::Both, {0.9f, 0.2f}, {1, 0}},      // 77.5 degrees
        {AxisOptions::Both, {0.5f, 0.5f}, {1, 1}},      // 45 degrees
        {AxisOptions::Both, {-0.5f, -0.5f}, {-1, -1}},  // 135 degrees
        {AxisOptions::Both, {-0.1f, -0.9f}, {0, -1}},   // 173.7 degrees
        {AxisOptions::Both, {-0.9f, 0.1f}, {-1, 0}},    // 83.7 degrees
        {AxisOptions::Horizontal, {0.05f, 0}, {1, 0}},
        {AxisOptions::Vertical, {0, -0.05f}, {0, -1}},
    };
    auto* stick = Make<game::InputJoystick>();
    for (const Case& c : cases) {
        stick->axisOptions = c.axis;
        // The input is written straight into the joystick and no frame runs in this test, so the
        // readings depend only on the input, the axis option and the two snap flags.
        stick->input = c.input;
        stick->snapX = stick->snapY = false;
        EXPECT_EQ(stick->Direction(), c.input);
        stick->snapX = stick->snapY = true;
        EXPECT_EQ(stick->Direction(), c.direction) << c.input.x << ", " << c.input.y;
        // The flags work separately: with snapY off, Vertical returns the raw value while
        // Horizontal stays snapped.
        stick->snapY = false;
        EXPECT_EQ(stick->Vertical(), c.input.y);
        EXPECT_EQ(stick->Horizontal(), c.direction.x);
    }
}

TEST_F(JoystickTest, DisablingAHeldJoystickReleasesItButLeavesTheHandle) {
    auto* stick = Make<game::InputJoystick>();
    Frame();
    Push({50, 0});
    EXPECT_TRUE(InputCtrl::IsPressed("Move"));
    // The finger is still down here and no pointer up follows, so the release checked below comes
    // from the disabling alone.
    stick->SetEnabled(false);
    Frame();
    EXPECT_EQ(Latest("Move")->state, InputState::Release);
    EXPECT_EQ(Posted("Move"), Vector2::zero());
    EXPECT_NEAR(HandleAt(*stick).x, 50, 1e-3);  // only a pointer up re-centres it
    Frame(2);
    EXPECT_FALSE(InputCtrl::WasPressedThisFrame("Move"));  // no more posts
}

// One joystick is measured under two canvas set-ups, and in both the reading has to come out as a
// fraction of the background's radius.
TEST_F(JoystickTest, ThroughACameraCanvasAndAScaledCanvasTheDeflectionIsInRadii) {
    engine::CanvasScaler* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->scaleFactor = 2;
    Make<game::InputJoystick>()->key = "Scaled";
    Frame();
    // At a scale factor of 2 the radius of 100 units covers 200 pixels, so 100 pixels read as 0.5.
    Push({100, 0});  // half of a 200-pixel radius
    EXPECT_NEAR(Posted("Scaled").x, 0.5f, 1e-4);
    // The finger is lifted before the canvas changes, so that the next push begins a new drag
    // under the new settings.
    Lift({100, 0});

    scaler->scaleFactor = 1;
    // The camera measures the same screen as the toolkit.
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // The screen size is shared by the whole process, so it is saved here and put back at the end
    // of the test.
    const bool full = engine::Screen::fullScreen();
    engine::Screen::ReportSize(800, 600, false);
    GameObject* camObject = GameObject::Create("Camera");
    // The camera stands away from the origin to show that its position does not enter into the
    // deflection.
    camObject->transform().SetPosition({3, 1, -10});
    auto* cam = camObject->AddComponent<engine::Camera>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    auto* stick = canvasObject->GetComponentInChildren<game::InputJoystick>();
    Frame();
    Push({-30, 60});
    // Checked after the push, by which time the joystick holds the canvas's camera and converts
    // screen points with it.
    EXPECT_EQ(stick->cam.get(), cam);
    EXPECT_NEAR(Posted("Scaled").x, -0.3f, 1e-4);
    EXPECT_NEAR(Posted("Scaled").y, 0.6f, 1e-4);
    // This undoes the change of size above, so that later tests see the screen they started with.
    engine::Screen::ReportSize(w, h, full);
}

// A derived joystick's view of the shared geometry.
struct GeometryProbe : game::JoystickGeometry {
    using JoystickGeometry::ScreenPointToAnchoredPosition;
};

TEST_F(JoystickTest, AScreenPointOnTheJoystickGivesItsPlaceFromTheBackgroundsAnchor) {
    auto* stick = Make<game::InputJoystick>();
    Frame();
    GeometryProbe probe;
    // Make does not assign baseRect, so it is taken from the joystick after its first frame.
    probe.baseRect = stick->baseRect;
    probe.background = stick->background;
    EXPECT_EQ(probe.ScreenPointToAnchoredPosition(kCentre + Vector2(30, 40)), Vector2(30, 40));
    // 200 pixels to the right is beyond the 120-unit half-width of the touch rectangle, and a
    // point that misses the rectangle gives zero.
    EXPECT_EQ(probe.ScreenPointToAnchoredPosition(kCentre + Vector2(200, 0)), Vector2::zero());  // off it
    // With the anchors stretched to the corners, positions count from the upper right one, 120
    // units from the centre each way, so (30, 40) becomes (-90, -80).
    stick->background->SetAnchors({0, 0}, {1, 1});
    EXPECT_EQ(probe.ScreenPointToAnchoredPosition(kCentre + Vector2(30, 40)), Vector2(30 - 120, 40 - 120));
}

TEST_F(JoystickTest, WithoutACanvasTheFirstFrameLogsTheError) {
    // Created without a parent, so there is no canvas above it to find.
    GameObject* go = GameObject::Create("Loose");
    go->AddComponent<game::InputJoystick>();
    Frame();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The Joystick is not placed inside a canvas"));
}

TEST_F(JoystickTest, TheFourDirectionJoystickFeedsItsChildren) {
    auto* stick = Make<game::InputJoystickFourDirect>();
    // Children exist from creation, in order, named after their keys.
    std::vector<std::string> names;
    for (auto& child : stick->gameObject()->children()) names.push_back(child->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Background", "Up", "Down", "Left", "Right"}));
    // The entries in inputs follow the order of the children's names, so index 2 is Left and
    // points along negative x.
    EXPECT_EQ(stick->inputs[2]->Direct(), Vector2(-1, 0));
    Frame();
    struct Case {
        Vector2 finger;
        float up, down, left, right;
    };
    // A full push posts this under the default threshold, because the threshold multiplies the
    // deflection. Pushing to {500, 500} gives 0.707 on each axis, and 0.707 times 0.707 is the 0.5
    // expected for both Up and Right.
    const float t = 0.70710677f;
    const Case cases[] = {
        {{0, 300}, t, 0, 0, 0},
        {{0, -50}, 0, 0.5f * t, 0, 0},
        {{500, 500}, 0.5f, 0, 0, 0.5f},
        {{-80, 0}, 0, 0, 0.8f * t, 0},
    };
    const char* keys[] = {"Up", "Down", "Left", "Right"};
    for (const Case& c : cases) {
        Push(c.finger);
        const float want[] = {c.up, c.down, c.left, c.right};
        for (int k = 0; k < 4; ++k) {
            // All four keys are fed on every push, so even a direction with no share is in the
            // Input state.
            EXPECT_EQ(Latest(keys[k])->state, InputState::Input) << keys[k];
            EXPECT_NEAR(InputCtrl::GetValue<float>(keys[k]), want[k], 1e-5) << keys[k] << " " << c.finger.x;
            // Directions the push does not share post the integer 0.
            if (want[k] == 0) {
                EXPECT_NE(Latest(keys[k])->value.TryGet<int>(), nullptr) << keys[k];
            }
        }
        Lift(c.finger);
        for (const char* k : keys) {
            EXPECT_EQ(InputCtrl::GetValue<float>(k), 0.0f) << k;
            EXPECT_TRUE(InputCtrl::IsPressed(k)) << k;  // fed zero, not released
        }
    }
    // Edited settings reach the existing children.
    stick->upKey = "North";
    stick->threshold = 1;
    // Changing the fields alone is not enough; OnValidate hands the new key and threshold to the
    // children and renames the object. With a threshold of 1 a full push posts 1.
    stick->OnValidate();
    EXPECT_EQ(stick->inputs[0]->inputKey, "North");
    EXPECT_EQ(stick->inputs[0]->gameObject()->name(), "North");
    Push({0, 100});
    EXPECT_NEAR(InputCtrl::GetValue<float>("North"), 1.0f, 1e-5);
    // Disabling the held joystick feeds zero as well.
    stick->SetEnabled(false);
    // Unlike the plain joystick, this one keeps its keys pressed at zero when it is disabled and
    // does not release them.
    Frame();
    EXPECT_EQ(InputCtrl::GetValue<float>("North"), 0.0f);
    EXPECT_TRUE(InputCtrl::IsPressed("North"));
    EXPECT_FALSE(stick->processing);
}

TEST_F(JoystickTest, TheTwoAxisJoystickFeedsItsAxes) {
    auto* stick = Make<game::InputJoystickTwoAxis>();
    // The threshold scales both axes: {-60, 80} is a deflection of (-0.6, 0.8), which posts -0.3
    // and 0.4.
    stick->threshold = 0.5f;
    stick->OnValidate();
    EXPECT_EQ(stick->inputs[0]->InputKey(), "Vertical");
    EXPECT_EQ(stick->inputs[1]->PositiveAxis(), Vector2(1, 0));
    Frame();
    Push({-60, 80});
    EXPECT_NEAR(InputCtrl::GetValue<float>("Horizontal"), -0.3f, 1e-5);
    EXPECT_NEAR(InputCtrl::GetValue<float>("Vertical"), 0.4f, 1e-5);
    Frame();
    EXPECT_TRUE(InputCtrl::WasPressedThisFrame("Vertical"));  // every frame while held
    // Lifting feeds zero to both axes in the Input state, so the keys still count as pressed.
    Lift({-60, 80});
    for (const char* k : {"Vertical", "Horizontal"}) {
        EXPECT_EQ(Latest(k)->state, InputState::Input) << k;
        EXPECT_EQ(InputCtrl::GetValue<float>(k), 0.0f) << k;
        EXPECT_TRUE(InputCtrl::IsPressed(k)) << k;
    }
    EXPECT_EQ(HandleAt(*stick), Vector2::zero());
    // Hiding the whole joystick releases its children.
    Push({0, 50});
    // The children are deactivated along with their parent while the finger is still down, and
    // both axes must then read zero.
    stick->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(InputCtrl::GetValue<float>("Vertical"), 0.0f);
    EXPECT_EQ(InputCtrl::GetValue<float>("Horizontal"), 0.0f);
    EXPECT_FALSE(stick->processing);
}

// The joysticks are centred at x 150 and 650 and each is 240 wide, so their touch rectangles do
// not overlap. Fingers 3 and 4 each stay with the joystick they pressed.
TEST_F(JoystickTest, TwoFingersOnTwoJoysticksMoveEachOnItsOwn) {
    GameObject* left = GameObject::Create("Left", canvasObject);
    engine::RectTransform::Of(left)->SetAnchoredPosition({-250, 0});
    GameObject* right = GameObject::Create("Right", canvasObject);
    engine::RectTransform::Of(right)->SetAnchoredPosition({250, 0});
    Make<game::InputJoystick>({200, 200}, left)->key = "A";
    Make<game::InputJoystick>({200, 200}, right)->key = "B";
    Frame();
    Queue(PointerEvent::Kind::Down, kCentre + Vector2(-250, 0), 3);
    Queue(PointerEvent::Kind::Down, kCentre + Vector2(250, 0), 4);
    Queue(PointerEvent::Kind::Move, kCentre + Vector2(-250, 50), 3);
    Queue(PointerEvent::Kind::Move, kCentre + Vector2(230, 0), 4);
    // All four events are handled in this one frame. Finger 4 moves 20 pixels left of its centre,
    // which reads as -0.2.
    Frame();
    EXPECT_NEAR(Posted("A").y, 0.5f, 1e-5);
    EXPECT_NEAR(Posted("B").x, -0.2f, 1e-5);
    Queue(PointerEvent::Kind::Up, kCentre + Vector2(-250, 50), 3);
    Frame();
    EXPECT_EQ(Latest("A")->state, InputState::Release);
    // Finger 4 sent nothing in this frame, yet B is still held and keeps posting.
    EXPECT_EQ(Latest("B")->state, InputState::Input);
}

}  // namespace
}  // namespace inputtest
