#pragma once
// One action driven by a device axis, posting as an on-screen axis does: its value with
// state Input every frame it is not 0, then 0 with state Release once.
#include <string>

#include "input/registry/IInputBase.h"

namespace game {

class DeviceAxis final : public IInputBase {
public:
    explicit DeviceAxis(std::string key) : key_(std::move(key)) {}

    const std::string& InputKey() const override { return key_; }
    bool Invalid() const override { return false; }

    // Once per frame.
    void Post(float value);

private:
    std::string key_;
    bool active_ = false;
};

}  // namespace game
