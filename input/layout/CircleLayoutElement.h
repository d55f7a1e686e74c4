#pragma once
// Per-child settings of a CircleLayoutGroup: pin the child to the centre, give it its own
// angle or radius, leave it out, or keep the group from rotating it. It also offers the
// usual layout sizes to other groups (-1: not set); the circle itself does not read them.
#include "engine/core/Ref.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace game {

class CircleLayoutElement final : public engine::ComponentT<CircleLayoutElement, engine::UIBehaviour>,
                                  public engine::ILayoutElement,
                                  public engine::ILayoutIgnorer {
public:
    bool m_IgnoreLayout = false;
    bool centerElement = false;
    bool ignoreLayoutAngle = false;
    float eulerAngle = 0;  // degrees
    bool ignoreLayoutRadius = false;
    float radius = 0;  // not below 0
    bool ignoreControlRotate = false;
    float m_MinWidth = -1, m_MinHeight = -1, m_PreferredWidth = -1, m_PreferredHeight = -1;
    float m_FlexibleWidth = -1, m_FlexibleHeight = -1;
    int m_LayoutPriority = 1;
    // Found on first use.
    engine::Ref<engine::RectTransform> m_Rect;

    // Stores `value` and answers true when it differs from `current`.
    template <class T>
    static bool SetStruct(T& current, T value) {
        if (current == value) return false;
        current = value;
        return true;
    }

    // A write that changes the value requests a rebuild of the layout the child is in.
    bool IsCenter() const { return centerElement; }
    void SetIsCenter(bool v) { SetCircle(centerElement, v); }
    bool IgnoreLayoutAngle() const { return ignoreLayoutAngle; }
    void SetIgnoreLayoutAngle(bool v) { SetCircle(ignoreLayoutAngle, v); }
    float EulerAngle() const { return eulerAngle; }
    void SetEulerAngle(float v) { SetCircle(eulerAngle, v); }
    bool IgnoreLayoutRadius() const { return ignoreLayoutRadius; }
    void SetIgnoreLayoutRadius(bool v) { SetCircle(ignoreLayoutRadius, v); }
    float Radius() const { return radius; }
    void SetRadius(float v) { SetCircle(radius, v < 0 ? 0.0f : v); }
    bool IgnoreControlRotate() const { return ignoreControlRotate; }
    void SetIgnoreControlRotate(bool v) { SetCircle(ignoreControlRotate, v); }

    // A write that changes the value requests a rebuild while the component is active.
    bool ignoreLayout() const override { return m_IgnoreLayout; }
    void SetIgnoreLayout(bool v) { SetSize(m_IgnoreLayout, v); }
    float minWidth() const override { return m_MinWidth; }
    void SetMinWidth(float v) { SetSize(m_MinWidth, v); }
    float minHeight() const override { return m_MinHeight; }
    void SetMinHeight(float v) { SetSize(m_MinHeight, v); }
    float preferredWidth() const override { return m_PreferredWidth; }
    void SetPreferredWidth(float v) { SetSize(m_PreferredWidth, v); }
    float preferredHeight() const override { return m_PreferredHeight; }
    void SetPreferredHeight(float v) { SetSize(m_PreferredHeight, v); }
    float flexibleWidth() const override { return m_FlexibleWidth; }
    void SetFlexibleWidth(float v) { SetSize(m_FlexibleWidth, v); }
    float flexibleHeight() const override { return m_FlexibleHeight; }
    void SetFlexibleHeight(float v) { SetSize(m_FlexibleHeight, v); }
    int layoutPriority() const override { return m_LayoutPriority; }
    void SetLayoutPriority(int v) { SetSize(m_LayoutPriority, v); }

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}

    // Joining or leaving the layout changes it. (A change of parent is seen by the groups
    // on both sides, which watch their children.)
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(m_Rect); }

private:
    template <class T>
    void SetCircle(T& field, T v) {
        if (SetStruct(field, v)) SetDirty();
    }
    template <class T>
    void SetSize(T& field, T v) {
        if (SetStruct(field, v) && IsActive()) SetDirty();
    }
    engine::RectTransform* Rect();
    void SetDirty();
};

}  // namespace game
