/*
 * Measures and places children in a row or column. CalcAlongAxis adds up the children's sizes and
 * stores the totals for an axis; SetChildrenAlongAxis reads those totals to share out the actual
 * size, so it must run after the measuring of the same axis. Both take child sizes from
 * GetChildSizes, which keeps measuring and placing in agreement. The setters mark the layout dirty
 * only on a real change, so repeating a value costs no rebuild.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::SetSpacing(float v) {
    if (m_Spacing == v) return;
    m_Spacing = v;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool v) {
    if (m_ChildForceExpandWidth == v) return;
    m_ChildForceExpandWidth = v;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool v) {
    if (m_ChildForceExpandHeight == v) return;
    m_ChildForceExpandHeight = v;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool v) {
    if (m_ChildControlWidth == v) return;
    m_ChildControlWidth = v;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool v) {
    if (m_ChildControlHeight == v) return;
    m_ChildControlHeight = v;
    SetDirty();
}

// A child the group doesn't size counts with its own sizeDelta as both minimum and preferred.
// Forced expansion lifts flexible to at least 1 even then: the child gets a wider slot but keeps
// its size.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform* child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (!controlSize) {
        min = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float padding = float(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    bool forceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    // Starting from the padding, a group without children still reports it.
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // Across the run direction the group is as big as its biggest child.
    bool alongOtherAxis = isVertical != (axis == 1);
    int count = 0;
    for (auto& ref : m_RectChildren) {
        RectTransform* child = ref.get();
        if (!child) continue;
        ++count;
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + m_Spacing;
            totalPreferred += preferred + m_Spacing;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && count > 0) {
        // The loop adds a spacing after every child, so the last one is taken off. Children of 30
        // and 50 with spacing 10 and padding 20 give 120, then 110.
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    // A child's minimum may exceed its preferred size, so the total is raised to keep preferred
    // from falling below minimum.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* self = rectTransform();
    float size = axis == 0 ? self->rect().width : self->rect().height;
    bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    bool forceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    // For a column, axis 0 gives true and axis 1 false; for a row it is the reverse.
    bool alongOtherAxis = isVertical != (axis == 1);
    float padding = float(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());

    if (alongOtherAxis) {
        float innerSize = size - padding;
        for (auto& ref : m_RectChildren) {
            RectTransform* child = ref.get();
            if (!child) continue;
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            // With size 200, padding 20 and a child of minimum 50 and preferred 100, the child
            // gets 100, or the full inner 180 if it is flexible.
            float required = Mathf::Clamp(innerSize, min, flexible > 0 ? size : preferred);
            float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
                // An unsized child is aligned within its slot: 60 wide in a slot of 180 at
                // alignment 0.5, it moves by 60.
                SetChildAlongAxis(child, axis, start + (required - own) * alignment);
            }
        }
        return;
    }

    float pos = float(axis == 0 ? m_Padding.left : m_Padding.top);
    float flexibleMultiplier = 0;
    float surplus = size - GetTotalPreferredSize(axis);
    // Spare room either shifts the whole block by the alignment or goes to flexible children by
    // weight: a surplus of 60 over a total of 3 gives 20 per unit, so a child with flexible 2
    // grows by 40.
    if (surplus > 0) {
        if (GetTotalFlexibleSize(axis) == 0) pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - padding);
        else if (GetTotalFlexibleSize(axis) > 0) flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0;
    // Places the size between the totals: 150 between 100 and 200 gives 0.5, and a child of 20 to
    // 60 gets 40. Below the minimum it stays 0, so children keep their minimum and overflow. The
    // test avoids dividing by zero.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (auto& ref : m_RectChildren) {
        RectTransform* child = ref.get();
        if (!child) continue;
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
            SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment);
        }
        // Advances by the slot, not the child's own size, so unsized children stay in step with
        // the measured totals.
        pos += childSize + m_Spacing;
    }
}

}  // namespace engine
