#pragma once
// One action driven by device buttons, posting as an on-screen button does: (Input, true)
// once when pressed, (Release, false) once when let go. A press and release between two
// frames still posts the press, and the release a frame later.
#include <string>

#include "input/registry/IInputBase.h"

namespace game {

class DeviceButton final : public IInputBase {
public:
    explicit DeviceButton(std::string key) : key_(std::move(key)) {}

    const std::string& InputKey() const override { return key_; }
    bool Invalid() const override { return false; }

    void Press() {
        ++held_;
        latched_ = true;
    }
    void Lift() {
        if (held_ > 0) --held_;
    }
    void LiftAll() { held_ = 0; }
    // Forgets the press, one between two frames too: the next Post lets go.
    void Cancel() {
        held_ = 0;
        latched_ = false;
    }
    bool held() const { return held_ > 0; }

    // Once per frame.
    void Post();

private:
    std::string key_;
    int held_ = 0;  // device buttons holding it
    bool latched_ = false;
    bool posted_ = false;
};

}  // namespace game
