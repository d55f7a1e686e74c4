#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a row or a column with spacing; optionally sized by the group from their
// layout sizes, and spread over spare room when forced to expand.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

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
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

    float m_Spacing = 0;
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;
    bool m_ChildControlWidth = true;
    bool m_ChildControlHeight = true;

private:
    void GetChildSizes(const RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

}  // namespace engine
