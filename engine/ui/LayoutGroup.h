#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Base of the groups that place their child rectangles. It collects the children that
// take part (active, not ignoring the layout), keeps the sizes the group reports, and
// offers the placing primitive. Coordinates of the primitive run from the group's
// top-left corner, x to the right and y downward.
class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other);

    const RectOffset& padding() const { return m_Padding; }
    void SetPadding(const RectOffset& p);
    TextAnchor childAlignment() const { return m_ChildAlignment; }
    void SetChildAlignment(TextAnchor a);

    // The children of the current pass, in child order. Collected by the base's
    // CalculateLayoutInputHorizontal; absent once a child is destroyed.
    const std::vector<Ref<RectTransform>>& rectChildren() const { return m_RectChildren; }

    // ILayoutElement: the base collects the children; groups add their size calculation.
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override = 0;
    float minWidth() const override { return GetTotalMinSize(0); }
    float preferredWidth() const override { return GetTotalPreferredSize(0); }
    float flexibleWidth() const override { return GetTotalFlexibleSize(0); }
    float minHeight() const override { return GetTotalMinSize(1); }
    float preferredHeight() const override { return GetTotalPreferredSize(1); }
    float flexibleHeight() const override { return GetTotalFlexibleSize(1); }
    int layoutPriority() const override { return 0; }

    // Requests a rebuild of the layout this group belongs to (deferred to the next pass
    // when asked during one).
    void SetDirty();

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    // The set of children changed (added, removed, shown, hidden, reordered).
    virtual void OnTransformChildrenChanged() { SetDirty(); }

protected:
    float GetTotalMinSize(int axis) const { return axis == 0 ? m_TotalMinSize.x : m_TotalMinSize.y; }
    float GetTotalPreferredSize(int axis) const { return axis == 0 ? m_TotalPreferredSize.x : m_TotalPreferredSize.y; }
    float GetTotalFlexibleSize(int axis) const { return axis == 0 ? m_TotalFlexibleSize.x : m_TotalFlexibleSize.y; }
    // Where content of the given size starts on an axis, by the padding and alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // 0, 0.5 or 1: the alignment's fraction on an axis (top is 0 on the vertical one).
    float GetAlignmentOnAxis(int axis) const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);

    // Anchors the child to the group's top-left and puts its left edge (axis 0) or top
    // edge (axis 1) at `pos`, keeping its size; the second form also sets the size.
    void SetChildAlongAxis(RectTransform* rect, int axis, float pos);
    void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size);

    bool isRootLayoutGroup() const;

    RectOffset m_Padding;
    TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;
    std::vector<Ref<RectTransform>> m_RectChildren;

private:
    Vector2 m_TotalMinSize;
    Vector2 m_TotalPreferredSize;
    Vector2 m_TotalFlexibleSize;
};

}  // namespace engine
