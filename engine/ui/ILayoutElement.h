#pragma once

namespace engine {

// Lets a child stay out of its parent group's layout.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

// Sizes a rectangle offers to the layout group it sits in. A negative value means "not
// set"; among an object's elements the highest priority that sets a value wins.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called before the sizes are read: children first, horizontal before vertical.
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    virtual int layoutPriority() const = 0;
};

}  // namespace engine
