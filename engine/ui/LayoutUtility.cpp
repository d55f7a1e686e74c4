/*
 * Answers what size an object asks for on one axis by querying its enabled layout elements and
 * letting priority settle conflicts. It only reads, so the elements must have calculated their
 * sizes beforehand.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float LayoutUtility::GetLayoutProperty(const RectTransform* rect,
                                       const std::function<float(const ILayoutElement&)>& property,
                                       float defaultValue) {
    if (!rect || !rect->gameObject()) return 0;
    float value = defaultValue;
    int maxPriority = INT_MIN;
    for (auto& c : rect->gameObject()->components()) {
        if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
        auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e) continue;
        int priority = e->layoutPriority();
        if (priority < maxPriority) continue;
        float v = property(*e);
        // Skipping before the priority is raised keeps an unset value from hiding a lower element.
        // If a LayoutElement (priority 1) leaves the preferred width at -1 and an Image (priority
        // 0) reports 150, the result is 150; if the LayoutElement sets 80, 80 wins although it is
        // smaller.
        if (v < 0) continue;
        if (priority > maxPriority) {
            value = v;
            maxPriority = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                     : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    float pref = axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0)
                           : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0);
    // The preferred size never falls below the minimum: a minimum of 120 with a preferred size of
    // 80 gives 120.
    return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                     : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

}  // namespace engine
