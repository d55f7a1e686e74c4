// The circle layout against hand-computed places. Positions are read in the frame of the
// placing primitive: from the group's top-left corner (the circle's centre), y downward.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "input/layout/CircleLayoutElement.h"
#include "input/layout/CircleLayoutGroup.h"
#include "tests/input/InputWorld.h"

namespace inputtest {
namespace {

using engine::GameObject;
using engine::Vector2;
using game::CircleLayoutElement;
using game::CircleLayoutGroup;

// Builds a canvas with one circle group and lets tests add children, change settings on the group
// or on a child's element, and read the resulting places back. A changed setting shows in At() and
// TurnOf() after Layout() has run the pending rebuild; the size test asks the group to calculate
// directly instead. Children are addressed by their index in the children vector, which follows
// creation order. The placement table starts each case with NewGroup(), so settings do not carry
// over from one case to the next.
struct CircleLayoutTest : InputFixture {
    GameObject* group = nullptr;
    CircleLayoutGroup* circle = nullptr;
    std::vector<GameObject*> children;

    GameObject* canvas = nullptr;

    CircleLayoutTest() {
        canvas = GameObject::Create("Canvas");
        engine::RectTransform::Of(canvas);
        canvas->AddComponent<engine::Canvas>();
        NewGroup();
    }
    // A fresh group with default settings and no children; the old one goes away.
    void NewGroup() {
        // The group is null on the constructor's call. Later calls switch the old group off first,
        // so it is out of play whenever its destruction takes effect.
        if (group) {
            group->SetActive(false);
            engine::Destroy(group);
        }
        // These raw pointers name children of the old group, so they must go with it.
        children.clear();
        group = GameObject::Create("Circle", canvas);
        engine::RectTransform::Of(group)->SetSizeDelta({100, 100});
        circle = group->AddComponent<CircleLayoutGroup>();
    }
    void AddChildren(int n) {
        for (int i = 0; i < n; ++i) {
            GameObject* c = GameObject::Create("Child" + std::to_string(i), group);
            engine::RectTransform::Of(c)->SetSizeDelta({20, 20});
            children.push_back(c);
        }
    }
    CircleLayoutElement* Element(int i) {
        auto* e = children[size_t(i)]->GetComponent<CircleLayoutElement>();
        return e ? e : children[size_t(i)]->AddComponent<CircleLayoutElement>();
    }
    // Pending rebuilds run, as before a hit test or drawing.
    void Layout() { engine::UISystem::Current()->RefreshCanvases(); }
    // A centre-pivot child's centre in the y-down frame.
    Vector2 At(int i) {
        // With the anchors at the group's top-left corner, a child below the centre has a negative
        // anchored y: {7, -9} reads as {7, 9}.
        Vector2 a = engine::RectTransform::Of(children[size_t(i)])->anchoredPosition();
        return {a.x, -a.y};
    }
    float TurnOf(int i) { return children[size_t(i)]->transform().localEulerZ(); }
};

// The factor is pi / 180. As y points down, negative angles lie above the centre: Polar(-45, 100)
// is about (70.7, -70.7).
Vector2 Polar(float degrees, float r) {
    const float t = degrees * 0.017453292f;
    return {r * std::cos(t), r * std::sin(t)};
}

struct PlacementCase {
    const char* name;
    int children;
    std::function<void(CircleLayoutTest&)> setUp;
    std::vector<Vector2> expected;  // one per child, y-down
};

TEST_F(CircleLayoutTest, PlacementsForAHandfulOfSettings) {
    const float R = 200;
    // The ring divides its range by the number of its children: four over 360 degrees stand 90
    // apart, beginning at the top. Attaching the last child to the end divides by one less, and
    // leaving the first slot unused divides by one more.
    const std::vector<PlacementCase> cases = {
        {"one child, defaults", 1, [](CircleLayoutTest&) {}, {{0, -R}}},
        {"four children, clockwise", 4, [](CircleLayoutTest&) {}, {{0, -R}, {R, 0}, {0, R}, {-R, 0}}},
        {"four children, counter-clockwise",
         4,
         [](CircleLayoutTest& t) { t.circle->SetClockwise(false); },
         {{0, -R}, {-R, 0}, {0, R}, {R, 0}}},
        {"half range, both ends used",
         3,
         [](CircleLayoutTest& t) {
             t.circle->SetAngleRange(180);
             t.circle->SetLastElementAttachToEnd(true);
         },
         {{0, -R}, {R, 0}, {0, R}}},
        {"start angle 0", 2, [](CircleLayoutTest& t) { t.circle->SetStartAngle(0); }, {{R, 0}, {-R, 0}}},
        {"start angle 45, radius 100",
         2,
         [](CircleLayoutTest& t) {
             // Start angles count counter-clockwise from the right, so 45 becomes -45 in the
             // y-down frame. The second child follows 360 / 2 = 180 degrees clockwise, at 135.
             t.circle->SetStartAngle(45);
             t.circle->SetRadius(100);
         },
         {Polar(-45, 100), Polar(135, 100)}},
        {"first slot unused",
         3,
         [](CircleLayoutTest& t) { t.circle->SetFirstElementAttachToStart(false); },
         {{R, 0}, {0, R}, {-R, 0}}},
        {"range 90, no end slots, counter-clockwise",
         2,
         [](CircleLayoutTest& t) {
             // Two children with both end slots empty split the 90 degrees into three steps of 30.
             // The arc still lies between the top and the right; counter-clockwise walks it from
             // the right end, which gives 30 and then 60 degrees above the right.
             t.circle->SetAngleRange(90);
             t.circle->SetFirstElementAttachToStart(false);
             t.circle->SetClockwise(false);
         },
         {Polar(-30, R), Polar(-60, R)}},
        {"centre child",
         3,
         [](CircleLayoutTest& t) { t.Element(0)->SetIsCenter(true); },
         {{0, 0}, {0, -R}, {0, R}}},
        {"fixed angle below",
         2,
         [](CircleLayoutTest& t) {
             // An element's own angle counts clockwise, so 90 is the bottom here. The fixed child
             // takes no ring slot, which leaves child 1 alone in the ring, at its start.
             t.Element(0)->SetIgnoreLayoutAngle(true);
             t.Element(0)->SetEulerAngle(90);
         },
         {{0, R}, {0, -R}}},
        {"own radius",
         2,
         [](CircleLayoutTest& t) {
             // An own radius does not take the child out of the ring, so child 1 still gets the
             // second of two slots.
             t.Element(0)->SetIgnoreLayoutRadius(true);
             t.Element(0)->SetRadius(50);
         },
         {{0, -50}, {0, R}}},
        {"own radius on a fixed angle",
         1,
         [](CircleLayoutTest& t) {
             t.Element(0)->SetIgnoreLayoutAngle(true);
             t.Element(0)->SetEulerAngle(180);
             t.Element(0)->SetIgnoreLayoutRadius(true);
             // Taken as it is, -30 at 180 degrees would land at (30, 0).
             t.Element(0)->SetRadius(-30);  // kept at 0
         },
         {{0, 0}}},
        {"excluded child",
         3,
         [](CircleLayoutTest& t) {
             // The excluded child keeps this place and frees its slot: the other two stand 180
             // degrees apart, not 120.
             engine::RectTransform::Of(t.children[1])->SetAnchoredPosition({7, -9});
             t.Element(1)->SetIgnoreLayout(true);
         },
         {{0, -R}, {7, 9}, {0, R}}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewGroup();
        AddChildren(c.children);
        c.setUp(*this);
        Layout();
        for (int i = 0; i < c.children; ++i) {
            EXPECT_NEAR(At(i).x, c.expected[size_t(i)].x, 1e-3) << i;
            EXPECT_NEAR(At(i).y, c.expected[size_t(i)].y, 1e-3) << i;
        }
    }
    // The group's own pivot is the centre.
    EXPECT_EQ(engine::RectTransform::Of(group)->pivot(), Vector2(0, 1));
}

TEST_F(CircleLayoutTest, AChildWithACornerPivotHangsFromTheCirclePoint) {
    AddChildren(1);
    auto* rect = engine::RectTransform::Of(children[0]);
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({20, 10});
    Layout();
    // Left edge r cos(theta) - w, top edge r sin(theta), with theta = -90.
    const Vector2 bottomLeft = rect->anchoredPosition();
    // With the pivot at the bottom left, the child's top-right corner meets the circle point (0,
    // -200). Its anchored position is then (-20, 190), and 190 + 10 is the top edge.
    EXPECT_NEAR(bottomLeft.x, -20, 1e-3);
    EXPECT_NEAR(-(bottomLeft.y + 10), -200, 1e-3);
    EXPECT_EQ(rect->anchorMin(), Vector2(0, 1));
}

TEST_F(CircleLayoutTest, RotationIsTheOffsetForRingAndCentreAndTheAngleForFixedOnes) {
    AddChildren(4);
    Element(0)->SetIsCenter(true);
    Element(1)->SetIgnoreLayoutAngle(true);
    Element(1)->SetEulerAngle(90);
    Element(3)->SetIgnoreControlRotate(true);
    // This turn is there to be lost. Both layouts leave child 3 at 0, so being exempt means no
    // offset, not keeping a turn of its own.
    children[3]->transform().SetLocalEulerZ(10);
    Layout();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(TurnOf(i), 0, 1e-3) << i;  // not controlled
    circle->SetControlChildRotation(true);
    circle->SetRotationOffset(30);
    Layout();
    EXPECT_NEAR(TurnOf(0), 30, 1e-3);   // centre
    EXPECT_NEAR(TurnOf(1), 120, 1e-3);  // fixed at 90
    EXPECT_NEAR(TurnOf(2), 30, 1e-3);   // ring
    EXPECT_NEAR(TurnOf(3), 0, 1e-3);    // exempt
}

TEST_F(CircleLayoutTest, OnlyTheFirstCentreChildIsPlacedAndTheOthersAreWarnedAbout) {
    AddChildren(3);
    engine::RectTransform::Of(children[1])->SetAnchoredPosition({33, 44});
    Element(0)->SetIsCenter(true);
    Element(1)->SetIsCenter(true);
    Layout();
    EXPECT_EQ(At(0), Vector2(0, 0));
    // Read without At(), which would flip the y. The extra centre child is not moved and takes no
    // ring slot either, or child 2 would be at the bottom instead of the top.
    EXPECT_EQ(engine::RectTransform::Of(children[1])->anchoredPosition(), Vector2(33, 44));
    EXPECT_NEAR(At(2).y, -200, 1e-3);
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Warning,
        "CircleLayoutGroup: Found 2 center elements. Only the first one will be used as center."));
}

TEST_F(CircleLayoutTest, EveryChangeRebuildsTheLayout) {
    AddChildren(2);
    Layout();
    EXPECT_NEAR(At(1).y, 200, 1e-3);
    circle->SetRadius(80);
    Layout();
    EXPECT_NEAR(At(1).y, 80, 1e-3);
    Element(1)->SetIgnoreLayoutAngle(true);  // an element's change rebuilds the group
    Element(1)->SetEulerAngle(180);
    Layout();
    EXPECT_NEAR(At(1).x, -80, 1e-3);
    // The inactive child stays in the vector, so the late one has index 2 although it is the
    // second child of the ring.
    children[1]->SetActive(false);  // a child leaving the ring
    children.push_back(GameObject::Create("Late", group));
    engine::RectTransform::Of(children.back())->SetSizeDelta({20, 20});
    Layout();
    EXPECT_NEAR(At(2).y, 80, 1e-3);  // the second of two ring slots again
    circle->SetAngleRange(400);
    EXPECT_EQ(circle->AngleRange(), 360);
    circle->SetAngleRange(-5);
    EXPECT_EQ(circle->AngleRange(), 0);
    circle->SetRadius(-1);
    EXPECT_EQ(circle->Radius(), 0);
}

TEST_F(CircleLayoutTest, TheReportedSizeIsThePaddingPlusTheChildrensExtent) {
    circle->SetPadding({5, 7, 1, 2});
    // One horizontal call fills in the heights as well, which are read below without a vertical
    // call.
    circle->CalculateLayoutInputHorizontal();
    EXPECT_EQ(circle->preferredWidth(), 12);  // no children: the padding alone
    EXPECT_EQ(circle->minHeight(), 3);
    AddChildren(4);  // top, right, bottom, left at 200; 20 x 20 each
    circle->CalculateLayoutInputHorizontal();
    // The centres span -200 to 200 and each child adds 10 on either side, so both extents are 420.
    // The padding adds 5 + 7 across and 1 + 2 down.
    EXPECT_NEAR(circle->preferredWidth(), 12 + 420, 1e-3);
    EXPECT_NEAR(circle->minWidth(), 12 + 420, 1e-3);
    EXPECT_NEAR(circle->preferredHeight(), 3 + 420, 1e-3);
    EXPECT_EQ(circle->flexibleWidth(), 1);
    EXPECT_EQ(circle->flexibleHeight(), 1);
    EXPECT_FALSE(circle->m_CalculateContentSize);
    // The circle's own sizes stay out of other groups' way.
    EXPECT_EQ(Element(0)->preferredWidth(), -1);
    EXPECT_EQ(Element(0)->layoutPriority(), 1);
}

TEST(CircleLayoutElementTest, SetStructStoresAndTellsWhetherTheValueChanged) {
    float v = 1;
    EXPECT_FALSE(CircleLayoutElement::SetStruct(v, 1.0f));
    EXPECT_TRUE(CircleLayoutElement::SetStruct(v, 2.0f));
    EXPECT_EQ(v, 2);
}

}  // namespace
}  // namespace inputtest
