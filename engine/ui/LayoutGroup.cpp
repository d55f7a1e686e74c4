/*
 * Shared base of groups that place their children: it collects the children that take part, keeps
 * the group's total sizes and writes positions into child rectangles.
 * CalculateLayoutInputHorizontal refills m_RectChildren, so it has to run before anything reads
 * that list. Changed settings and enabling go through SetDirty, which asks the current UI system
 * for a rebuild if the group is active.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Only the settings are copied; the child list and totals describe the other group's children.
LayoutGroup::LayoutGroup(const LayoutGroup& other)
    : UIBehaviour(other), m_Padding(other.m_Padding), m_ChildAlignment(other.m_ChildAlignment) {}

void LayoutGroup::SetPadding(const RectOffset& p) {
    if (m_Padding == p) return;
    m_Padding = p;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    if (m_ChildAlignment == a) return;
    m_ChildAlignment = a;
    SetDirty();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    m_RectChildren.clear();
    GameObject* go = gameObject();
    if (!go) return;
    for (auto& ch : go->children()) {
        if (!ch->IsAlive() || !ch->activeInHierarchy()) continue;
        auto* rt = ch->GetComponent<RectTransform>();
        if (!rt) continue;
        auto ignorers = ch->GetComponents<ILayoutIgnorer>();
        // A child without ignorers takes part. With several, one that answers false is enough to
        // keep it in.
        bool take = ignorers.empty();
        for (auto* ig : ignorers)
            if (!ig->ignoreLayout()) {
                take = true;
                break;
            }
        if (take) m_RectChildren.emplace_back(rt);
    }
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + float(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    RectTransform* rt = rectTransform();
    float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0.0f;
    // With width 200, padding 10 on each side and content of 100, the surplus is 80; centred, the
    // start is 10 + 40 = 50. Content that is too large makes the surplus negative, so centred
    // content spills over both sides.
    float surplus = available - required;
    return float(axis == 0 ? m_Padding.left : m_Padding.top) + surplus * GetAlignmentOnAxis(axis);
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // Reads the anchor as row times 3 plus column: 5 is column 2, giving 1 across, and row 1,
    // giving 0.5 down.
    int a = int(m_ChildAlignment);
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    if (axis == 0) {
        m_TotalMinSize.x = totalMin;
        m_TotalPreferredSize.x = totalPreferred;
        m_TotalFlexibleSize.x = totalFlexible;
    } else {
        m_TotalMinSize.y = totalMin;
        m_TotalPreferredSize.y = totalPreferred;
        m_TotalFlexibleSize.y = totalFlexible;
    }
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos) {
    if (!rect) return;
    // Both anchors go to the parent's top-left corner, so `pos` is measured from there.
    rect->SetAnchors(Vector2::up(), Vector2::up());
    Vector2 a = rect->anchoredPosition();
    Vector2 sd = rect->sizeDelta();
    // `pos` grows downwards but y grows upwards, hence the minus signs. With height 40, pivot 0.5
    // and pos 10, y is -10 - 20 = -30.
    if (axis == 0) a.x = pos + sd.x * rect->pivot().x;
    else a.y = -pos - sd.y * (1.0f - rect->pivot().y);
    rect->SetAnchoredPosition(a);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) {
    if (!rect) return;
    rect->SetAnchors(Vector2::up(), Vector2::up());
    // With the anchors together, the size delta is the size itself, so the anchors must be set
    // first.
    Vector2 sd = rect->sizeDelta();
    if (axis == 0) sd.x = size;
    else sd.y = size;
    rect->SetSizeDelta(sd);
    Vector2 a = rect->anchoredPosition();
    if (axis == 0) a.x = pos + size * rect->pivot().x;
    else a.y = -pos - size * (1.0f - rect->pivot().y);
    rect->SetAnchoredPosition(a);
}

bool LayoutGroup::isRootLayoutGroup() const {
    GameObject* go = gameObject();
    GameObject* parent = go ? go->parent() : nullptr;
    if (!parent) return true;
    // A disabled group on the parent does not count, so this one then acts as the root.
    for (auto* g : parent->GetComponents<ILayoutGroup>())
        if (auto* c = dynamic_cast<Component*>(g); c && c->IsActiveAndEnabled()) return false;
    return true;
}

void LayoutGroup::SetDirty() {
    if (!IsActive()) return;
    if (UISystem* ui = UISystem::Current()) ui->MarkLayoutForRebuild(rectTransform());
}

void LayoutGroup::OnEnable() {
    if (UISystem* ui = UISystem::Current()) ui->Register(this);
    SetDirty();
}

void LayoutGroup::OnDisable() {
    m_RectChildren.clear();
    // Asks for the rebuild directly, since SetDirty does nothing for an inactive group.
    if (UISystem* ui = UISystem::Current()) {
        ui->Unregister(this);
        // The layout around this group changes too (not when its object is being destroyed:
        // it has no rectangle then).
        ui->MarkLayoutForRebuild(rectTransform());
    }
}

void LayoutGroup::OnRectTransformDimensionsChange() {
    // A group directly under an enabled one stays quiet, so being resized by its parent's layout
    // does not request another rebuild.
    if (isRootLayoutGroup()) SetDirty();
}

}  // namespace engine
