/*
 * Holds layout sizes set by hand and reports them to the layout, along with whether the object
 * stays out of its group. Setters go through Set, which stores a value and calls SetDirty only
 * when it differs; enabling and disabling the component also call SetDirty.
 */
#pragma once
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Overrides the layout sizes of its rectangle (negative values leave a size unset) or
// takes the rectangle out of its group's layout.
class LayoutElement final : public ComponentT<LayoutElement, UIBehaviour>, public ILayoutElement, public ILayoutIgnorer {
public:
    // LayoutGroup still takes the child if another ignorer on the same object returns false.
    bool ignoreLayout() const override { return m_IgnoreLayout; }
    void SetIgnoreLayout(bool v) { Set(m_IgnoreLayout, v); }
    float minWidth() const override { return m_MinWidth; }
    void SetMinWidth(float v) { Set(m_MinWidth, v); }
    float minHeight() const override { return m_MinHeight; }
    void SetMinHeight(float v) { Set(m_MinHeight, v); }
    float preferredWidth() const override { return m_PreferredWidth; }
    void SetPreferredWidth(float v) { Set(m_PreferredWidth, v); }
    float preferredHeight() const override { return m_PreferredHeight; }
    void SetPreferredHeight(float v) { Set(m_PreferredHeight, v); }
    float flexibleWidth() const override { return m_FlexibleWidth; }
    void SetFlexibleWidth(float v) { Set(m_FlexibleWidth, v); }
    float flexibleHeight() const override { return m_FlexibleHeight; }
    void SetFlexibleHeight(float v) { Set(m_FlexibleHeight, v); }
    int layoutPriority() const override { return m_LayoutPriority; }
    void SetLayoutPriority(int v) { Set(m_LayoutPriority, v); }

    // Nothing to compute: the sizes are stored values, ready before a layout pass.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    template <class T>
    void Set(T& field, T v) {
        if (field == v) return;
        field = v;
        SetDirty();
    }
    void SetDirty();

    bool m_IgnoreLayout = false;
    float m_MinWidth = -1, m_MinHeight = -1, m_PreferredWidth = -1, m_PreferredHeight = -1;
    float m_FlexibleWidth = -1, m_FlexibleHeight = -1;
    // One above Image's 0, so by default a size set here beats the sprite's, while one left at -1
    // lets the image's value through.
    int m_LayoutPriority = 1;
};

}  // namespace engine
