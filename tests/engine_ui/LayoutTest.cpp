/*
 * Checks where layout groups put their children and when they are laid out again. StepLayout shows
 * the base class at work: the horizontal input pass collects the children, then the two set passes
 * place them; the built-in row and column groups are checked as well. Frame runs the pending
 * rebuilds, while ForceRebuildLayoutImmediate does one at once. Positions are read in the group's
 * local space, where a centred pivot puts a 200 wide group at x -100..100 and y runs upward.
 */
#include "GuiFixture.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"

using namespace engine;
using namespace uitest;

namespace {

// A group that records what the base collected and places each child with the primitive
// at fixed distances, as derived groups of the game do.
class StepLayout : public ComponentT<StepLayout, LayoutGroup> {
public:
    std::vector<std::string> collected;
    // Goes up once per rebuild, which lets a test tell a rebuild from a frame that left the layout
    // alone.
    int passes = 0;
    void CalculateLayoutInputHorizontal() override {
        // The base call fills rectChildren() and has to come before the loop reads it.
        LayoutGroup::CalculateLayoutInputHorizontal();
        collected.clear();
        for (auto& r : rectChildren())
            if (r) collected.push_back(r->gameObject()->name());
        // Minimum and preferred width are both the horizontal padding, flexible width is 1, axis
        // is 0: RectOffset(1, 2, 3, 4) reports 1 + 2 = 3.
        SetLayoutInputForAxis(float(m_Padding.horizontal()), float(m_Padding.horizontal()), 1, 0);
    }
    void CalculateLayoutInputVertical() override {}
    void SetLayoutHorizontal() override {
        ++passes;
        float x = 10;
        for (auto& r : rectChildren()) {
            // Distances are 10, 60, 110 and so on, whatever the children's widths.
            SetChildAlongAxis(r.get(), 0, x);
            x += 50;
        }
    }
    void SetLayoutVertical() override {
        for (auto& r : rectChildren()) SetChildAlongAxis(r.get(), 1, 20);
    }
};

// The child's rectangle in its group's local space.
Rect InParent(RectTransform* child) {
    // rect() is measured from the child's own pivot and localPosition() is where that pivot lies,
    // so their sum no longer depends on the pivot. For b in the first test, (0, 0, 30, 10) at
    // (-40, 20) gives x -40..-10 and y 20..30.
    Rect r = child->rect();
    Vector3 p = child->transform()->localPosition();
    return {r.x + p.x, r.y + p.y, r.width, r.height};
}

}  // namespace

TEST_F(GuiFixture, PlacingAlongAnAxisMeasuresFromTheTopLeft) {
    // Group 200x100 with its pivot in the middle: top-left corner at (-100, 50).
    auto* group = MakeRect(nullptr, "Group", {200, 100});
    auto* layout = group->gameObject()->AddComponent<StepLayout>();
    auto* a = MakeRect(group->gameObject(), "a", {20, 10});
    auto* b = MakeRect(group->gameObject(), "b", {30, 10});
    // A pivot in the corner instead of the centre must not shift the placed edges.
    b->SetPivot({0, 0});
    Frame();
    EXPECT_EQ(layout->passes, 1);
    EXPECT_EQ(a->anchorMin(), Vector2(0, 1));
    EXPECT_EQ(a->anchorMax(), Vector2(0, 1));
    // Left edges at 10 and 60 from the left, top edges 20 below the top; sizes kept.
    Rect ra = InParent(a), rb = InParent(b);
    // Left edges are -100 + 10 and -100 + 60, top edges 50 - 20.
    EXPECT_FLOAT_EQ(ra.xMin(), -90);
    EXPECT_FLOAT_EQ(ra.yMax(), 30);
    EXPECT_FLOAT_EQ(rb.xMin(), -40);
    EXPECT_FLOAT_EQ(rb.yMax(), 30);
    EXPECT_EQ(rb.size(), Vector2(30, 10));
    Frame();
    EXPECT_EQ(layout->passes, 1);  // nothing changed: no rebuild
}

TEST_F(GuiFixture, ChildRectanglesSkipInactiveAndIgnoredChildren) {
    auto* group = MakeRect(nullptr, "Group", {200, 100});
    auto* layout = group->gameObject()->AddComponent<StepLayout>();
    MakeRect(group->gameObject(), "a", {10, 10});
    auto* hidden = MakeRect(group->gameObject(), "hidden", {10, 10});
    hidden->gameObject()->SetActive(false);
    auto* ignored = MakeRect(group->gameObject(), "ignored", {10, 10});
    ignored->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    auto* plain = MakeRect(group->gameObject(), "plain", {10, 10});
    MakeRect(nullptr, "elsewhere", {10, 10});
    Frame();
    EXPECT_EQ(layout->collected, (std::vector<std::string>{"a", "plain"}));

    // Showing a child, adding one and reordering each ask for a rebuild.
    hidden->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(layout->collected, (std::vector<std::string>{"a", "hidden", "plain"}));
    MakeRect(group->gameObject(), "added", {10, 10});
    plain->transform()->SetAsFirstSibling();
    Frame();
    EXPECT_EQ(layout->collected, (std::vector<std::string>{"plain", "a", "hidden", "added"}));
    // Counted from here, as the changes above have already caused rebuilds.
    int before = layout->passes;
    layout->SetPadding(RectOffset(1, 2, 3, 4));
    Frame();
    EXPECT_EQ(layout->passes, before + 1);
    EXPECT_FLOAT_EQ(layout->minWidth(), 3);
}

TEST_F(GuiFixture, HorizontalGroupSizesChildrenFromTheirLayoutSizes) {
    auto* group = MakeRect(nullptr, "Row", {300, 40});
    auto* row = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->SetPadding(RectOffset(10, 10, 5, 5));
    row->SetSpacing(5);
    // The row needs 210 of its 300 units; without forced expansion the other 90 stay empty at the
    // right.
    row->SetChildForceExpandWidth(false);
    std::vector<RectTransform*> kids;
    for (float w : {40.0f, 60.0f, 80.0f}) {
        auto* k = MakeRect(group->gameObject(), "k", {1, 1});
        k->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(w);
        kids.push_back(k);
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    // From the left edge (-150): padding 10, then 40, 5, 60, 5, 80; full inner height.
    std::vector<float> lefts{-140, -95, -30};
    std::vector<float> widths{40, 60, 80};
    for (size_t i = 0; i < kids.size(); ++i) {
        Rect r = InParent(kids[i]);
        EXPECT_FLOAT_EQ(r.xMin(), lefts[i]);
        EXPECT_FLOAT_EQ(r.width, widths[i]);
        EXPECT_FLOAT_EQ(r.height, 30);
    }
    EXPECT_FLOAT_EQ(row->preferredWidth(), 10 + 40 + 5 + 60 + 5 + 80 + 10);
}

TEST_F(GuiFixture, VerticalGroupStacksChildrenAndSpreadsSpareRoom) {
    auto* group = MakeRect(nullptr, "Column", {100, 200});
    auto* column = group->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->SetChildControlWidth(false);
    // The group sets the heights, so the 10 given to each child is replaced by 200 / 2 = 100: a
    // takes y 0..100 and b -100..0.
    column->SetChildControlHeight(true);
    column->SetChildForceExpandHeight(true);
    column->SetChildAlignment(TextAnchor::UpperCenter);
    auto* a = MakeRect(group->gameObject(), "a", {50, 10});
    auto* b = MakeRect(group->gameObject(), "b", {70, 10});
    Frame();
    // Spare height is shared equally; widths kept and centred.
    Rect ra = InParent(a), rb = InParent(b);
    EXPECT_FLOAT_EQ(ra.yMax(), 100);
    EXPECT_FLOAT_EQ(ra.height, 100);
    EXPECT_FLOAT_EQ(rb.yMax(), 0);
    EXPECT_FLOAT_EQ(ra.xMin(), -25);
    EXPECT_FLOAT_EQ(rb.xMin(), -35);
}

TEST_F(GuiFixture, NestedGroupsRebuildFromTheOuterRoot) {
    auto* outer = MakeRect(nullptr, "Outer", {300, 100});
    auto* row = outer->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->SetChildForceExpandWidth(false);
    auto* inner = MakeRect(outer->gameObject(), "Inner", {1, 1});
    // Inner starts 1 wide; its real width is set by outer, from what the inner group reports for
    // the leaf.
    inner->gameObject()->AddComponent<HorizontalLayoutGroup>()->SetChildForceExpandWidth(false);
    auto* leaf = MakeRect(inner->gameObject(), "Leaf", {1, 1});
    auto* element = leaf->gameObject()->AddComponent<LayoutElement>();
    element->SetPreferredWidth(30);
    Frame();
    EXPECT_FLOAT_EQ(inner->rect().width, 30);  // the inner group reports its child's size
    // The search climbs past the inner group, since a rebuild starting there would leave the inner
    // group's own width as it was.
    EXPECT_EQ(LayoutRebuilder::FindLayoutRoot(leaf), outer);
    element->SetPreferredWidth(70);
    Frame();
    EXPECT_FLOAT_EQ(inner->rect().width, 70);
    EXPECT_FLOAT_EQ(leaf->rect().width, 70);
}
