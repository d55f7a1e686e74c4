#pragma once
#include <functional>

namespace engine {

class ILayoutElement;
class RectTransform;

// Reads the layout sizes of a rectangle from the enabled layout elements on its object.
class LayoutUtility {
public:
    // axis 0 is horizontal, 1 vertical.
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    // The value of the highest-priority element that sets it (negative = not set); the
    // largest among equal priorities; `defaultValue` when none sets it.
    static float GetLayoutProperty(const RectTransform* rect, const std::function<float(const ILayoutElement&)>& property,
                                   float defaultValue);
};

}  // namespace engine
