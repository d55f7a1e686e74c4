/*
 * Checks the rectangle arithmetic behind the UI with numbers worked out by hand: anchors, pivot,
 * size and parent resolve to a rectangle and a local position, and moving the transform or
 * resizing the parent goes through the same relation. Later tests carry the result to screen
 * points and back, without a camera on an overlay canvas and with one on a camera canvas. A canvas
 * takes its size and scale in a refresh or a frame, so those tests run one before they measure.
 * The last test covers teardown, where asking for a rectangle must not create one.
 */
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransformUtility.h"
#include "GuiFixture.h"

using namespace engine;
using namespace uitest;

namespace {
// Notes how many components its object holds when it is destroyed, after every component
// of the object has had its OnDisable.
struct TeardownWitness : BehaviourT<TeardownWitness> {
    // Must be set before the object dies, because OnDestroy writes through it without a null
    // check. The target has to outlive the object.
    size_t* componentsAtDestroy = nullptr;
    void OnDestroy() override { *componentsAtDestroy = gameObject()->components().size(); }
};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}
}  // namespace

TEST_F(GuiFixture, AnchorsPivotAndSizeResolveTheRectangleAndLocalPosition) {
    // A 400x300 parent with its pivot in the middle: its rectangle is (-200, -150, 400, 300).
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        // Measured from the child's own pivot, so a pivot of (0, 1) with size 100x50 gives (0,
        // -50, 100, 50), whatever the position.
        Rect rect;
        // Measured from the parent's pivot. It is the point the pivot picks between the anchors,
        // plus the anchored position: for the top-left corner (-200, 150) + (10, -5) = (-190,
        // 145).
        Vector2 local;
    };
    // The size is the span between the anchors plus sizeDelta. Stretched anchors span 400x300, so
    // (-20, -10) leaves 380x290; the middle half spans 0.5 * 400 = 200 wide and 0 high, so its
    // height is the plain 40.
    const std::vector<Case> cases = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {-50, -25, 100, 50}, {10, 20}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {-190, -145, 380, 290}, {0, 0}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {100, 50}, {10, -5}, {0, -50, 100, 50}, {-190, 145}},
        {"right edge, full height", {1, 0}, {1, 1}, {1, 0.5f}, {50, 0}, {-5, 0}, {-50, -150, 50, 300}, {195, 0}},
        {"middle half, pivot bottom-left", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0}, {0, 40}, {0, 0}, {0, 0, 200, 40}, {-100, 0}},
    };
    auto* parent = MakeRect(nullptr, "Parent", {400, 300});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rt = MakeRect(parent->gameObject(), c.name, {0, 0});
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchored);
        ExpectRect(rt->rect(), c.rect.x, c.rect.y, c.rect.width, c.rect.height);
        EXPECT_EQ(rt->transform()->localPosition().xy(), c.local);
        EXPECT_EQ(rt->anchoredPosition(), c.anchored);
    }
}

TEST_F(GuiFixture, ResizingAParentKeepsChildrenAnchored) {
    auto* parent = MakeRect(nullptr, "Parent", {400, 300});
    auto* stretched = MakeRect(parent->gameObject(), "Stretched", {-20, -20});
    // With stretched anchors a negative size is a margin: the width is 400 - 20 = 380 now and 600
    // - 20 = 580 after the resize.
    stretched->SetAnchors({0, 0}, {1, 1});
    auto* corner = MakeRect(parent->gameObject(), "Corner", {10, 10});
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetAnchoredPosition({-5, -5});
    auto* grandchild = MakeRect(stretched->gameObject(), "Grandchild", {10, 10});
    grandchild->SetAnchors({0, 0}, {0, 0});
    grandchild->SetAnchoredPosition({5, 5});

    parent->SetSizeDelta({600, 500});
    EXPECT_FLOAT_EQ(stretched->rect().width, 580);
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-5, -5));
    // The top-right corner of a 600x500 parent is at (300, 250), and the child stays 5 inside it
    // on both axes. The anchored position is the fixed quantity; the local position is what gets
    // recomputed.
    EXPECT_EQ(corner->transform()->localPosition().xy(), Vector2(295, 245));
    // The grandchild follows its stretched parent's corner.
    EXPECT_EQ(grandchild->transform()->localPosition().xy(), Vector2(-290 + 5, -240 + 5));
}

TEST_F(GuiFixture, MovingTheTransformMovesTheAnchoredPosition) {
    auto* parent = MakeRect(nullptr, "Parent", {400, 300});
    auto* rt = MakeRect(parent->gameObject(), "Child", {100, 100});
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition({50, 60});
    rt->transform()->SetLocalPosition({-750, 0, 0});  // as a tween of the local x does
    // The anchor is the parent's bottom-left corner, (-200, -150). Taking it from the local
    // position (-750, 0) gives (-550, 150), so a directly written local position is not overridden
    // by the old anchored one.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-550, 150));
}

TEST_F(GuiFixture, SizeWithCurrentAnchorsAndParentEdges) {
    auto* parent = MakeRect(nullptr, "Parent", {400, 300});
    auto* rt = MakeRect(parent->gameObject(), "Child", {0, 0});
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    // The anchors stay stretched over the parent's 400, so a width of 100 has to be stored as 100
    // - 400 = -300.
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, -300);
    EXPECT_FLOAT_EQ(rt->rect().width, 100);
    // Pinning to an edge collapses both vertical anchors onto it, replacing the 0 to 1 stretch, so
    // the height of 40 no longer depends on the parent's.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 40);
    EXPECT_EQ(rt->anchorMin().y, 1);
    EXPECT_EQ(rt->anchorMax().y, 1);
    // The top edge sits 10 below the parent's top (150).
    auto corners = rt->GetWorldCorners();
    // Corners run bottom-left, top-left, top-right, bottom-right. The root parent sits at the
    // origin, so world values equal parent-local ones here: 150 - 10 = 140 at the top and 140 - 40
    // = 100 at the bottom.
    EXPECT_FLOAT_EQ(corners[1].y, 140);
    EXPECT_FLOAT_EQ(corners[0].y, 100);
}

TEST_F(GuiFixture, WorldCornersFollowScaleAndRotation) {
    auto* rt = MakeRect(nullptr, "R", {100, 50});
    rt->transform()->SetLocalPosition({10, 20, 0});
    rt->transform()->SetLocalScale({2, 2, 1});
    auto c = rt->GetWorldCorners();
    // Half the size times the scale is (100, 50), and the position (10, 20) is added unscaled: 10
    // - 100 = -90 and 20 - 50 = -30.
    EXPECT_EQ(c[0], Vector3(-90, -30, 0));
    EXPECT_EQ(c[2], Vector3(110, 70, 0));
    // The turn acts on the scaled corner before the position is added: (-100, -50) becomes (50,
    // -100), then (60, -80). Trigonometric rounding is why the checks below use a tolerance.
    rt->transform()->SetLocalEulerZ(90);
    c = rt->GetWorldCorners();
    EXPECT_NEAR(c[0].x, 60, 1e-3);  // bottom-left (-100, -50) turned a quarter
    EXPECT_NEAR(c[0].y, -80, 1e-3);
}

TEST_F(GuiFixture, ScreenPointToLocalPointOnAnOverlayCanvas) {
    auto* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->scaleFactor = 2;  // 400x300 canvas units on the 800x600 screen
    auto* rt = MakeRect(canvas->gameObject(), "R", {100, 60}, {50, 0});
    // The scale factor set above reaches the canvas rectangle in this refresh, so it has to come
    // before the size is read.
    ui.RefreshCanvases();
    EXPECT_EQ(canvas->rectTransform()->rect().size(), Vector2(400, 300));

    struct Case {
        Vector2 screen;
        Vector2 local;
        bool inside;
    };
    const std::vector<Case> cases = {
        {{500, 300}, {0, 0}, true},       // the centre: 400 + 2 * 50
        {{400, 240}, {-50, -30}, true},   // bottom-left corner, inclusive
        {{599, 359}, {49.5f, 29.5f}, true},
        {{600, 300}, {50, 0}, false},     // the right edge is exclusive
        {{390, 300}, {-55, 0}, false},
    };
    for (const auto& c : cases) {
        Vector2 local;
        // Success means the point could be mapped, not that it lies inside: the cases outside the
        // rectangle must succeed too and yield coordinates beyond its edges. For (390, 300) that
        // is (390 - 500) / 2 = -55.
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, c.screen, nullptr, local));
        EXPECT_EQ(local, c.local);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rt, c.screen, nullptr), c.inside);
    }
    EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, rt->transform()->position()), Vector2(500, 300));
}

TEST_F(GuiFixture, ScreenPointToLocalPointThroughACamera) {
    // Screen state is global, so it is reset before this test and again at its end to keep the
    // size from leaking into other tests.
    Screen::Reset();
    Screen::ReportSize(800, 600, false);
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->transform().SetPosition({3, 2, -10});
    auto* cam = camObject->AddComponent<Camera>();
    // Half the height of the view, so 10 world units cover 600 pixels and one unit is 60 pixels.
    // The rectangle's offset of 100 canvas units is therefore about 1.67 world units.
    cam->orthographicSize = 5;
    auto* canvas = MakeCanvas("Canvas");
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 10;
    ui.SetScreenSize(std::nullopt);
    auto* rt = MakeRect(canvas->gameObject(), "R", {100, 100}, {100, 0});
    ui.RefreshCanvases();

    // The canvas fills the camera's view in front of it.
    EXPECT_EQ(canvas->rectTransform()->rect().size(), Vector2(800, 600));
    // The canvas is centred on the camera's x and y, and its depth is the camera's -10 plus the
    // plane distance of 10.
    EXPECT_EQ(canvas->transform()->position(), Vector3(3, 2, 0));
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {500, 300}, cam, local));
    EXPECT_NEAR(local.x, 0, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
    // The rectangle covers 450 to 550 across and 250 to 350 up in screen pixels: (540, 340) is
    // within 50 of the centre on both axes, while 560 is 60 away.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {540, 340}, cam));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {560, 300}, cam));
    // Without the camera the same point is read as world pixels and misses.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {500, 300}, nullptr));
    Vector2 back = RectTransformUtility::WorldToScreenPoint(cam, rt->transform()->position());
    EXPECT_NEAR(back.x, 500, 1e-2);
    EXPECT_NEAR(back.y, 300, 1e-2);

    // Hits go through the camera too.
    MakeEventSystem();
    rt->gameObject()->AddComponent<Image>();
    rt->gameObject()->AddComponent<Probe>(&events);
    Down({520, 320});
    Up({520, 320});
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"R:Down(0)", "R:Up(0)", "R:Click(0)"}));
    Screen::Reset();
}

TEST(GuiCanvasScaler, MatchBlendsWidthAndHeightLogarithmically) {
    const Vector2 reference{800, 600};
    struct Case {
        Vector2 screen;
        float match;
        float expected;
    };
    // Width and height ratios for the portrait screen are 1080 / 800 = 1.35 and 1920 / 600 = 3.2.
    // A match of 0.5 gives their geometric mean, sqrt(1.35 * 3.2) = 2.078, where a linear blend
    // would give 2.275. The landscape ratios 2.4 and 1.8 have the same product, hence the same
    // middle value.
    const std::vector<Case> cases = {
        {{1080, 1920}, 0.0f, 1.35f},   {{1080, 1920}, 1.0f, 3.2f}, {{1080, 1920}, 0.5f, 2.0784609f},
        {{1920, 1080}, 0.0f, 2.4f},    {{1920, 1080}, 1.0f, 1.8f}, {{1920, 1080}, 0.5f, 2.0784609f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.match);
        EXPECT_NEAR(CanvasScaler::ScaleWithScreenSize(c.screen, reference, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight,
                                                      c.match),
                    c.expected, 1e-4);
    }
    // Expand takes the smaller of the two ratios and Shrink the larger. Both pass a match of 0,
    // and Shrink still returns the height ratio.
    EXPECT_FLOAT_EQ(CanvasScaler::ScaleWithScreenSize({1080, 1920}, reference, CanvasScaler::ScreenMatchMode::Expand, 0), 1.35f);
    EXPECT_FLOAT_EQ(CanvasScaler::ScaleWithScreenSize({1080, 1920}, reference, CanvasScaler::ScreenMatchMode::Shrink, 0), 3.2f);
}

TEST_F(GuiFixture, ScalerSizesTheCanvasForTheScreen) {
    auto* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0;
    ui.SetScreenSize(Vector2(540, 1200));
    Frame();
    // Matching the width gives 540 / 1080 = 0.5, and the canvas is the screen divided by that:
    // 1080x2400. Matching the height gives 1200 / 1920 = 0.625 and 864x1920.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(canvas->rectTransform()->rect().size(), Vector2(1080, 2400));
    scaler->matchWidthOrHeight = 1;  // as the ratio manager switches it on a wide screen
    Frame();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.625f);
    EXPECT_EQ(canvas->rectTransform()->rect().size(), Vector2(864, 1920));
}

TEST_F(GuiFixture, ADyingObjectIsGivenNoRectangle) {
    GameObject* plain = GameObject::Create("Plain");
    const size_t plainComponents = plain->components().size();
    Destroy(plain);
    // No frame has run since Destroy, so the object can still be inspected. Comparing the
    // component count catches a rectangle that was added even though null came back.
    EXPECT_EQ(RectTransform::Of(plain), nullptr);
    EXPECT_EQ(plain->components().size(), plainComponents);

    // An image and a layout group ask for their rectangle in the OnDisable of their teardown,
    // when the rectangle is already gone: none is added to the object then.
    auto* canvas = MakeCanvas("Canvas");
    canvas->gameObject()->AddComponent<HorizontalLayoutGroup>();
    auto* row = MakeRect(canvas->gameObject(), "Row", {100, 100});
    row->gameObject()->AddComponent<Image>();
    row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    size_t atDestroy = 0;
    row->gameObject()->AddComponent<TeardownWitness>()->componentsAtDestroy = &atDestroy;
    // Counted after the witness is added, so it is included on both sides of the later comparison.
    const size_t rowComponents = row->gameObject()->components().size();
    // Lets the components go through a normal frame first, so the teardown below is that of a row
    // already in use.
    Frame();
    Destroy(row->gameObject());
    Frame();
    EXPECT_EQ(atDestroy, rowComponents);
    EXPECT_EQ(canvas->gameObject()->children().size(), 0u);
}
