#pragma once

namespace engine {

// Places rectangles during a layout rebuild: parents first, horizontal before vertical.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller that places its children (a layout root extends up through groups).
class ILayoutGroup : public ILayoutController {};

// A controller that sizes its own rectangle; it runs before the groups on its object.
class ILayoutSelfController : public ILayoutController {};

}  // namespace engine
