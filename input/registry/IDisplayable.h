#pragma once
#include "input/registry/IInputBase.h"

namespace game {

// A control that can be hidden while no consumer reads its key.
class IDisplayable : public virtual IInputBase {
public:
    // Whether the control takes part in display on request.
    virtual bool DisplayWhenRequest() const = 0;
    virtual bool Display() const = 0;
    virtual void SetDisplay(bool value) = 0;
};

}  // namespace game
