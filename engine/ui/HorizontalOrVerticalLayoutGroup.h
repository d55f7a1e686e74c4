#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a row or a column with spacing; optionally sized by the group from their
// layout sizes, and spread over spare room when forced to expand.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, isVertical_);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, isVertical_); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, isVertical_); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, isVertical_); }

    float spacing() const { return m_Spacing; }
    void SetSpacing(float v);
    bool childForceExpandWidth() const { return m_ChildForceExpandWidth; }
    void SetChildForceExpandWidth(bool v);
    bool childForceExpandHeight() const { return m_ChildForceExpandHeight; }
    void SetChildForceExpandHeight(bool v);
    bool childControlWidth() const { return m_ChildControlWidth; }
    void SetChildControlWidth(bool v);
    bool childControlHeight() const { return m_ChildControlHeight; }
    void SetChildControlHeight(bool v);

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool isVertical) : isVertical_(isVertical) {}

    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

    float m_Spacing = 0;
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;
    bool m_ChildControlWidth = true;
    bool m_ChildControlHeight = true;

private:
    bool isVertical_;

    void GetChildSizes(const RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

// Places the children in a row, left to right.
class HorizontalLayoutGroup final : public ComponentT<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    HorizontalLayoutGroup() : ComponentT(false) {}
};

// Places the children in a column, top to bottom.
class VerticalLayoutGroup final : public ComponentT<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    VerticalLayoutGroup() : ComponentT(true) {}
};

}  // namespace engine
