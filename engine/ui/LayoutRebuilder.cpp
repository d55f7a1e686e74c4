/*
 * Finds the top rectangle of a layout and runs the sizing and placing passes over its subtree. Two
 * recursive helpers walk the hierarchy: one calls the enabled elements of an object after its
 * children, the other calls the enabled controllers before going down. The whole horizontal axis
 * is finished before the vertical one starts, so a height may be computed from a width that has
 * just been set.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

template <class I>
std::vector<Ref<Component>> Enabled(GameObject* go) {
    // Refs are collected instead of raw pointers because a callback may destroy a component listed
    // here; callers test get() again before each use.
    std::vector<Ref<Component>> out;
    for (auto& c : go->components())
        if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) out.emplace_back(c.get());
    return out;
}

bool HasEnabledGroup(GameObject* go) { return go && !Enabled<ILayoutGroup>(go).empty(); }

template <class Fn>
void Calculate(RectTransform* rect, const Fn& fn) {
    if (!rect || !rect->gameObject()) return;
    GameObject* go = rect->gameObject();
    auto elements = Enabled<ILayoutElement>(go);
    // An object with neither an enabled element nor an enabled group ends the descent, so nothing
    // below it is sized in this pass.
    if (elements.empty() && !HasEnabledGroup(go)) return;
    // Children first: a group's sizes come from its children's.
    for (size_t i = 0; i < go->children().size(); ++i) {
        // The list is indexed and its size read again on each turn, so a callback that changes the
        // children leaves no stale iterator.
        GameObject* ch = go->children()[i].get();
        if (ch->IsAlive()) Calculate(ch->GetComponent<RectTransform>(), fn);
    }
    for (auto& e : elements)
        if (auto* c = e.get()) fn(*dynamic_cast<ILayoutElement*>(c));
}

template <class Fn>
void Control(RectTransform* rect, const Fn& fn) {
    if (!rect || !rect->gameObject()) return;
    GameObject* go = rect->gameObject();
    auto controllers = Enabled<ILayoutController>(go);
    if (controllers.empty()) return;
    // Self controllers size the rectangle before the groups place children in it.
    for (auto& c : controllers)
        if (c.get() && dynamic_cast<ILayoutSelfController*>(c.get())) fn(*dynamic_cast<ILayoutController*>(c.get()));
    for (auto& c : controllers)
        if (c.get() && !dynamic_cast<ILayoutSelfController*>(c.get())) fn(*dynamic_cast<ILayoutController*>(c.get()));
    for (size_t i = 0; i < go->children().size(); ++i) {
        GameObject* ch = go->children()[i].get();
        if (ch->IsAlive()) Control(ch->GetComponent<RectTransform>(), fn);
    }
}

}  // namespace

RectTransform* LayoutRebuilder::FindLayoutRoot(RectTransform* rect) {
    if (!rect || !rect->gameObject()) return nullptr;
    RectTransform* root = rect;
    for (;;) {
        GameObject* parent = root->gameObject()->parent();
        // The climb needs an unbroken chain: the first parent without an enabled group stops it,
        // even if a group sits higher up.
        if (!parent || !HasEnabledGroup(parent)) break;
        RectTransform* prt = parent->GetComponent<RectTransform>();
        if (!prt) break;
        root = prt;
    }
    // With no group above it, the rectangle is a root only if it has an enabled controller of its
    // own.
    if (root == rect && Enabled<ILayoutController>(rect->gameObject()).empty()) return nullptr;
    return root;
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (UISystem* ui = UISystem::Current()) ui->MarkLayoutForRebuild(rect);
}

void LayoutRebuilder::Rebuild(RectTransform* root) {
    if (!root) return;
    Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

}  // namespace engine
