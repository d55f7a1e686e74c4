#pragma once
#include "input/registry/IDisplayable.h"
#include "input/registry/InputBase.h"

namespace game {

// A control taking part in display on request, shown by its own active flag.
class DisplayableInputBase : public InputBase, public IDisplayable {
public:
    bool autoHide = false;

    bool DisplayWhenRequest() const override { return autoHide; }
    bool Display() const override { return gameObject()->activeSelf(); }
    void SetDisplay(bool show) override { gameObject()->SetActive(show); }
};

}  // namespace game
